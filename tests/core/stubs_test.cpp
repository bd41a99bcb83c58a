/*
 * Puts the shared stub functions behind the virtual operations of a small class and checks what
 * each one answers: RESULT_OK or zero, RESULT_FAIL, or false. Arguments of mixed types, such as
 * floats, integers and pointers, pass through the class, so the stubs have to take those types for
 * this code to compile. Stub variants that the class does not use are called directly at the end.
 */
#include "core/stubs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// A class that keeps the shared defaults in its virtual operations.
class Defaults
{
public:
    virtual ~Defaults() = default;
    virtual void Render() { StubEmpty(); }
    virtual void OnAcceleration(float x, float y, float z) { StubEmptyArg3(x, y, z); }
    virtual ResultCode Load() { return StubForwardReturnZero(); }
    virtual ResultCode OnSystemEvent(int32_t code, intptr_t value) { return StubReturnZeroArg2(code, value); }
    virtual ResultCode ReservedHook(void* data) { return StubForwardNotHandledArg1(data); }
    virtual ResultCode SetDouble(const char16_t* section, const char16_t* key, double value, int flags)
    {
        return StubReturnNotHandledArg4(section, key, value, flags);
    }
    virtual bool Write(const void* buffer, uint32_t size, uint32_t count)
    {
        return StubReturnFalseArg3(buffer, size, count);
    }
    virtual uint32_t Tell() { return static_cast<uint32_t>(StubReturnZero()); }
};
} // namespace

TEST(Stubs, DefaultsAnswerTheirNamedResults)
{
    Defaults defaults;
    defaults.Render();
    defaults.OnAcceleration(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(defaults.Load(), RESULT_OK);
    EXPECT_EQ(defaults.OnSystemEvent(7, 8), RESULT_OK);
    // Not handled and failed share the value RESULT_FAIL, so a caller cannot tell an ignored hook
    // from one that went wrong.
    EXPECT_EQ(defaults.ReservedHook(&defaults), RESULT_FAIL);
    EXPECT_EQ(defaults.SetDouble(u"A", u"B", 1.0, 0), RESULT_FAIL);
    EXPECT_FALSE(defaults.Write(&defaults, 1, 1));
    EXPECT_EQ(defaults.Tell(), 0u);

    EXPECT_EQ(StubReturnZeroArg1(1), RESULT_OK);
    EXPECT_EQ(StubReturnNotHandledArg1(1), RESULT_FAIL);
    EXPECT_EQ(StubReturnNotHandledArg2(1, 2), RESULT_FAIL);
    EXPECT_EQ(StubReturnNotHandledArg3(1, 2, 3), RESULT_FAIL);
    EXPECT_FALSE(StubReturnFalse());
    EXPECT_FALSE(StubReturnFalseArg2(1, 2));
}
