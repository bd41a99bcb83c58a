#pragma once
// A mini-game kind on its level base: its own param records and its button record, which every kind
// keeps and answers for alike.
#include "game/levels/level_param.h"

#include <cstdint>

template <class Param, uint32_t ButtonTotal, class Base> class CMiniGameKind : public Base
{
public:
    using Base::Base;

    ResultCode AllocParams(uint32_t count) override { return m_params.Alloc(count); }
    CLevelParam* GetParam(uint32_t index) override { return m_params.Get(index); }
    uint8_t* Buttons() override { return m_abButtons; }
    uint32_t ButtonCount() const override { return ButtonTotal; }
    // The current param as the kind's record, or null.
    Param* CurrentKindParam() { return m_params.Get(this->m_nCurrentParam); }

    uint8_t m_abButtons[ButtonTotal] = {};

protected:
    void FreeParams() override { m_params.Free(); }

    CLevelParamArray<Param> m_params;
};
