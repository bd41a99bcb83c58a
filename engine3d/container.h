#pragma once
// Scene-graph node: child containers, a world matrix and position computed from the parents, a colour and
// a visibility handed down, screen-space extents for hit tests, an id and type in one flags word, a use
// count (one per parent), the top container and the nearest root. Draws nothing itself.
#include "core/list.h"
#include "core/result.h"
#include "engine3d/node.h"

#include <cstdint>

enum C3DContainerType : uint32_t
{
    CONTAINER_TYPE_PLAIN = 0,
    CONTAINER_TYPE_OBJECT = 0x01000000,
    CONTAINER_TYPE_TEXT = 0x02000000,
    CONTAINER_TYPE_MASK = 0xFF000000,
    CONTAINER_ID_MASK = 0x00FFFFFF
};

class C3DContainer : public C3DNode
{
public:
    C3DContainer(CWorldPrivate* privateBlock, uint32_t flags, uint8_t root);
    // Frees the child nodes only; children are the engine's.
    ~C3DContainer() override;

    // World matrix = own matrix; visible children follow.
    virtual ResultCode Update();
    virtual ResultCode Draw(float* matrix);
    virtual ResultCode DrawAlpha(float* matrix);
    // Strictly inside the extents around the world position.
    virtual bool HitTest(const float* point);
    virtual uint32_t GetType();
    virtual uint32_t GetId();
    virtual float* GetWorldPosition(float* out);
    virtual float* GetWorldMatrix();
    virtual void SetAlpha(uint8_t alpha);
    // Unless onlyIf is set and the colour is not match; the call goes on to every visible child.
    virtual void SetColor(uint32_t color, uint8_t onlyIf, uint32_t match);
    virtual uint8_t GetAlpha();
    virtual uint32_t GetColor();
    // Left, top, right, bottom.
    virtual float* GetExtents(float* out);
    virtual void SetExtents(const float* extents);
    virtual ResultCode ClearExtents();
    virtual void SetVisible(uint8_t visible);
    virtual bool IsVisible();
    virtual ResultCode AddChild(C3DContainer* child, uint8_t visible);
    virtual ResultCode RemoveChild(C3DContainer* child);
    // Descendants win over their ancestors; invisible ones are found too.
    virtual C3DContainer* FindById(uint32_t id);
    // The last added visible child first, children before the container itself.
    virtual C3DContainer* FindAt(const float* point);
    // Min x, min y, max x, max y of the world positions of visible children of the type.
    virtual float* GetChildrenBounds(float* out, uint32_t type);
    virtual ResultCode UpdateFromParent(const float* parentMatrix);
    virtual void SetTopContainer(C3DContainer* container);
    virtual void SetRoot(C3DContainer* container);
    virtual int32_t AddRef();
    virtual int32_t ReleaseRef();
    virtual int32_t GetRefCount();
    virtual bool IsRoot();
    virtual uint32_t AddSubRoot();
    virtual uint32_t RemoveSubRoot();
    virtual uint32_t GetSubRootCount();
    virtual void DetachFromRoot();

    // RemoveChild without giving the child's use back: the engine's release does that.
    ResultCode DetachChild(C3DContainer* child);

    C3DContainer* GetTopContainer() const { return m_pTopContainer; }
    C3DContainer* GetRoot() const { return m_pRoot; }
    CList* GetChildren() { return &m_listChildren; }

    uint32_t m_nFlags;
    uint8_t m_bRoot;
    uint32_t m_nSubRootCount;
    int32_t m_nRefCount;
    C3DContainer* m_pTopContainer;
    C3DContainer* m_pRoot;
    float m_vWorldPosition[3];
    float m_mWorld[16];
    uint32_t m_nColor;
    float m_afExtents[4];
    uint8_t m_bVisible;
    CList m_listChildren;
    uint32_t m_nReserved;
};
