#pragma once
// A managed world whose game hooks do nothing and answer success, for tests of what the world owns.
#include "core/managed_world.h"

class CTestManagedWorld : public CManagedWorld
{
public:
    void PreLoad(uint32_t) override {}
    ResultCode LoadOptions(const WCHAR*, const WCHAR*) override { return RESULT_OK; }
    ResultCode SaveOptions() override { return RESULT_OK; }
    ResultCode OnPointerDown(float, float, uint32_t) override { return RESULT_OK; }
    ResultCode OnPointerMove(float, float, uint32_t) override { return RESULT_OK; }
    ResultCode OnPointerCancel(float, float, uint32_t) override { return RESULT_OK; }
    ResultCode OnPointerUp(float, float, uint32_t) override { return RESULT_OK; }
    ResultCode OnPinch(float) override { return RESULT_OK; }
    ResultCode OnZoom(float) override { return RESULT_OK; }
};
