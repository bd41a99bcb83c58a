#pragma once
// Base of the world's simple components (toolbar, score client, particles, backgrounds, pop-up texts):
// the world's private block and the five operations every component has, doing nothing by default.
#include "core/base_object.h"
#include "core/result.h"

struct CWorldPrivate;

class CWorldComponent : public CBaseObject
{
public:
    explicit CWorldComponent(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock) {}
    ~CWorldComponent() override = default;

    virtual ResultCode Load() { return RESULT_OK; }
    virtual ResultCode Release() { return RESULT_OK; }
    virtual void Update() {}
    virtual void Render() {}

    CWorldPrivate* m_pPrivate;
};
