#pragma once
// Shared default bodies of virtual operations. A class that keeps a default
// calls the named helper from its override, e.g.
//     void Render() override { StubEmpty(); }
//     bool Seek(int32_t offset, int32_t origin) override { return StubReturnFalseArg2(offset, origin); }
// A virtual destructor whose own body does nothing (the deleting-destructor default)
// is written `~CClass() override = default;`.
#include "core/result.h"

inline void StubEmpty() {}

template <typename A> inline void StubEmptyArg1(const A&) {}

template <typename A, typename B, typename C> inline void StubEmptyArg3(const A&, const B&, const C&) {}

inline ResultCode StubReturnZero()
{
    return RESULT_OK;
}

template <typename A> inline ResultCode StubReturnZeroArg1(const A&)
{
    return RESULT_OK;
}

template <typename A, typename B> inline ResultCode StubReturnZeroArg2(const A&, const B&)
{
    return RESULT_OK;
}

// Not handled, not implemented.
template <typename A> inline ResultCode StubReturnNotHandledArg1(const A&)
{
    return RESULT_FAIL;
}

template <typename A, typename B> inline ResultCode StubReturnNotHandledArg2(const A&, const B&)
{
    return RESULT_FAIL;
}

template <typename A, typename B, typename C>
inline ResultCode StubReturnNotHandledArg3(const A&, const B&, const C&)
{
    return RESULT_FAIL;
}

template <typename A, typename B, typename C, typename D>
inline ResultCode StubReturnNotHandledArg4(const A&, const B&, const C&, const D&)
{
    return RESULT_FAIL;
}

inline bool StubReturnFalse()
{
    return false;
}

template <typename A, typename B> inline bool StubReturnFalseArg2(const A&, const B&)
{
    return false;
}

template <typename A, typename B, typename C> inline bool StubReturnFalseArg3(const A&, const B&, const C&)
{
    return false;
}

// The default Load of a class whose base keeps StubReturnZero: runs the base default, 0 unless it failed.
inline ResultCode StubForwardReturnZero()
{
    return Failed(StubReturnZero()) ? RESULT_FAIL : RESULT_OK;
}

template <typename A> inline ResultCode StubForwardNotHandledArg1(const A& a)
{
    StubReturnNotHandledArg1(a);
    return RESULT_FAIL;
}
