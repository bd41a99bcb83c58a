/*
 * Keeps a tree of containers in which placement, colour and visibility pass from parent to child,
 * and answers id, point and bounds queries on it. Update recomputes world matrices from the
 * container it is called on down through visible children; hit tests and bounds read the resulting
 * positions, so it has to run after a matrix changes. AddChild and DetachChild keep the top
 * container, root and sub-root count in step with the links. The use count is only a number here:
 * no method deletes a container.
 */
#include "engine3d/container.h"

#include "core/math3d.h"
#include "core/world_private.h"

#include <cstring>

namespace
{
// Calls visit on every child in list order (visible ones only when asked).
template <typename Visit> void ForEachChild(CList& children, bool visibleOnly, Visit visit)
{
    // The list itself holds the walk's position, since GetNext takes no argument, so visit must
    // not walk or change this list. Recursion works because a child walks its own list.
    for (void* item = children.GetFirst(); item != nullptr; item = children.GetNext())
    {
        C3DContainer* child = static_cast<C3DContainer*>(item);
        if (!visibleOnly || child->IsVisible())
            visit(child);
    }
}
} // namespace

// A new container is its own top container and root until AddChild links it. Its opaque white is
// the colour SetAlpha looks for in children, and zero extents make HitTest fail for any point.
C3DContainer::C3DContainer(CWorldPrivate* privateBlock, uint32_t flags, uint8_t root)
    : C3DNode(privateBlock), m_nFlags(flags), m_bRoot(root), m_nSubRootCount(0), m_nRefCount(0),
      m_pTopContainer(this), m_pRoot(this), m_vWorldPosition{0.0f, 0.0f, 0.0f},
      m_nColor(0xFFFFFFFFu), m_afExtents{0.0f, 0.0f, 0.0f, 0.0f}, m_bVisible(1), m_nReserved(0)
{
    m_pPrivate->m_p3DMath->MatrixIdentity(m_mWorld);
}

C3DContainer::~C3DContainer()
{
    while (m_listChildren.GetFirst() != nullptr)
        m_listChildren.RemoveCurrent(true);
}

// No parent matrix enters here, so the container's own matrix counts as world space. Hidden
// children are skipped and keep their old world matrix until an update after they are shown.
ResultCode C3DContainer::Update()
{
    std::memcpy(m_mWorld, m_mMatrix, sizeof(m_mWorld));
    m_pPrivate->m_p3DMath->GetTranslation(m_vWorldPosition, m_mWorld);
    ForEachChild(m_listChildren, true, [this](C3DContainer* child) { child->UpdateFromParent(m_mWorld); });
    return RESULT_OK;
}

ResultCode C3DContainer::UpdateFromParent(const float* parentMatrix)
{
    m_pPrivate->m_p3DMath->MatrixMultiply(m_mWorld, m_mMatrix, parentMatrix);
    m_pPrivate->m_p3DMath->GetTranslation(m_vWorldPosition, m_mWorld);
    ForEachChild(m_listChildren, true, [this](C3DContainer* child) { child->UpdateFromParent(m_mWorld); });
    return RESULT_OK;
}

ResultCode C3DContainer::Draw(float* matrix)
{
    ForEachChild(m_listChildren, true, [matrix](C3DContainer* child) { child->Draw(matrix); });
    return RESULT_OK;
}

ResultCode C3DContainer::DrawAlpha(float* matrix)
{
    ForEachChild(m_listChildren, true, [matrix](C3DContainer* child) { child->DrawAlpha(matrix); });
    return RESULT_OK;
}

bool C3DContainer::HitTest(const float* point)
{
    // The extents are distances from the world position. At (100, 50) with extents 10, 5, 20, 15 a
    // point hits for x between 90 and 120 and y between 45 and 65, edges excluded.
    const float x = m_vWorldPosition[0];
    const float y = m_vWorldPosition[1];
    return x - m_afExtents[0] < point[0] && point[0] < x + m_afExtents[2] && y - m_afExtents[1] < point[1] &&
           point[1] < y + m_afExtents[3];
}

uint32_t C3DContainer::GetType()
{
    return m_nFlags & CONTAINER_TYPE_MASK;
}

uint32_t C3DContainer::GetId()
{
    return m_nFlags & CONTAINER_ID_MASK;
}

float* C3DContainer::GetWorldPosition(float* out)
{
    std::memcpy(out, m_vWorldPosition, sizeof(m_vWorldPosition));
    return out;
}

float* C3DContainer::GetWorldMatrix()
{
    return m_mWorld;
}

void C3DContainer::SetAlpha(uint8_t alpha)
{
    // Replaces the top byte only: alpha 0x80 turns 0xFFFFFFFF into 0x80FFFFFF. Visible children
    // are offered the whole colour, not just the alpha, and take it only if theirs is still
    // exactly 0xFFFFFFFF.
    m_nColor = static_cast<uint32_t>(alpha) << 24 | (m_nColor & 0x00FFFFFFu);
    const uint32_t color = m_nColor;
    ForEachChild(m_listChildren, true,
                 [color](C3DContainer* child) { child->SetColor(color, 1, 0xFFFFFFFFu); });
}

void C3DContainer::SetColor(uint32_t color, uint8_t onlyIf, uint32_t match)
{
    if (!onlyIf || m_nColor == match)
        m_nColor = color;
    ForEachChild(m_listChildren, true,
                 [color, onlyIf, match](C3DContainer* child) { child->SetColor(color, onlyIf, match); });
}

uint8_t C3DContainer::GetAlpha()
{
    return static_cast<uint8_t>(m_nColor >> 24);
}

uint32_t C3DContainer::GetColor()
{
    return m_nColor;
}

float* C3DContainer::GetExtents(float* out)
{
    std::memcpy(out, m_afExtents, sizeof(m_afExtents));
    return out;
}

void C3DContainer::SetExtents(const float* extents)
{
    std::memcpy(m_afExtents, extents, sizeof(m_afExtents));
}

ResultCode C3DContainer::ClearExtents()
{
    std::memset(m_afExtents, 0, sizeof(m_afExtents));
    return RESULT_OK;
}

void C3DContainer::SetVisible(uint8_t visible)
{
    m_bVisible = visible;
    // Hidden children are included, or showing a parent could not reach them; their own earlier
    // flags are overwritten.
    ForEachChild(m_listChildren, false, [visible](C3DContainer* child) { child->SetVisible(visible); });
}

bool C3DContainer::IsVisible()
{
    return m_bVisible != 0;
}

ResultCode C3DContainer::AddChild(C3DContainer* child, uint8_t visible)
{
    if (child == nullptr || child == this || Failed(m_listChildren.AddTail(child)))
        return RESULT_FAIL;
    child->SetTopContainer(m_pTopContainer);
    // A child that is itself a root keeps its m_pRoot and is only counted by this container's
    // root; any other child joins that root together with its descendants.
    if (child->IsRoot())
        m_pRoot->AddSubRoot();
    else
        child->SetRoot(m_pRoot);
    child->SetVisible(visible);
    child->AddRef();
    return RESULT_OK;
}

ResultCode C3DContainer::DetachChild(C3DContainer* child)
{
    if (child == nullptr || child == this || m_listChildren.Find(child) == nullptr)
        return RESULT_FAIL;
    m_listChildren.Remove(child);
    // The child becomes the top of its own subtree again. The use that AddChild counted is left
    // for the caller to give back.
    child->SetTopContainer(child);
    if (child->IsRoot())
        m_pRoot->RemoveSubRoot();
    else
        child->SetRoot(child);
    return RESULT_OK;
}

ResultCode C3DContainer::RemoveChild(C3DContainer* child)
{
    if (Failed(DetachChild(child)))
        return RESULT_FAIL;
    child->ReleaseRef();
    return RESULT_OK;
}

C3DContainer* C3DContainer::FindById(uint32_t id)
{
    // Type bits are dropped, so 0x01000005 and 0x02000005 both look for id 5. The search is depth
    // first in list order and ends at the first match.
    id &= CONTAINER_ID_MASK;
    for (void* item = m_listChildren.GetFirst(); item != nullptr; item = m_listChildren.GetNext())
    {
        if (C3DContainer* found = static_cast<C3DContainer*>(item)->FindById(id))
            return found;
    }
    return GetId() == id ? this : nullptr;
}

C3DContainer* C3DContainer::FindAt(const float* point)
{
    // Draw visits children in list order, so the tail is drawn last and is tested first here. A
    // hidden child rules out its whole subtree.
    for (void* item = m_listChildren.GetLast(); item != nullptr; item = m_listChildren.GetPrev())
    {
        C3DContainer* child = static_cast<C3DContainer*>(item);
        if (!child->IsVisible())
            continue;
        if (C3DContainer* found = child->FindAt(point))
            return found;
    }
    return HitTest(point) ? this : nullptr;
}

float* C3DContainer::GetChildrenBounds(float* out, uint32_t type)
{
    // The start values are crossed over: at x 100 with extents 10 left and 20 right, minX begins
    // at 120 and maxX at 90. They are also the answer when no visible direct child has the type.
    float minX = m_vWorldPosition[0] + m_afExtents[2];
    float minY = m_vWorldPosition[1] + m_afExtents[3];
    float maxX = m_vWorldPosition[0] - m_afExtents[0];
    float maxY = m_vWorldPosition[1] - m_afExtents[1];
    ForEachChild(m_listChildren, true,
                 [&](C3DContainer* child)
                 {
                     if (child->GetType() != type)
                         return;
                     const float* p = child->m_vWorldPosition;
                     if (p[0] < minX)
                         minX = p[0];
                     else if (p[0] > maxX)
                         maxX = p[0];
                     if (p[1] < minY)
                         minY = p[1];
                     else if (p[1] > maxY)
                         maxY = p[1];
                 });
    out[0] = minX;
    out[1] = minY;
    out[2] = maxX;
    out[3] = maxY;
    return out;
}

void C3DContainer::SetTopContainer(C3DContainer* container)
{
    m_pTopContainer = container;
    ForEachChild(m_listChildren, false,
                 [container](C3DContainer* child) { child->SetTopContainer(container); });
}

void C3DContainer::SetRoot(C3DContainer* container)
{
    m_pRoot = container;
    ForEachChild(m_listChildren, false, [container](C3DContainer* child) { child->SetRoot(container); });
}

int32_t C3DContainer::AddRef()
{
    return ++m_nRefCount;
}

int32_t C3DContainer::ReleaseRef()
{
    return --m_nRefCount;
}

int32_t C3DContainer::GetRefCount()
{
    return m_nRefCount;
}

bool C3DContainer::IsRoot()
{
    return m_bRoot != 0;
}

uint32_t C3DContainer::AddSubRoot()
{
    return ++m_nSubRootCount;
}

uint32_t C3DContainer::RemoveSubRoot()
{
    // The count is unsigned and not checked for zero, so each call must pair with an earlier
    // AddSubRoot.
    return --m_nSubRootCount;
}

uint32_t C3DContainer::GetSubRootCount()
{
    return m_nSubRootCount;
}

void C3DContainer::DetachFromRoot()
{
    if (!IsRoot() && m_pRoot != this)
        m_pRoot->DetachFromRoot();
}
