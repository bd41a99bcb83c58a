#pragma once
// Root class: its only virtual operation is the deleting destructor.

class CBaseObject
{
public:
    CBaseObject() = default;
    virtual ~CBaseObject() = default;

    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;
};
