// Scene containers: the tree, its passes, hit tests and searches, and their release by the engine.
#include "core/math3d.h"
#include "engine3d/container_object.h"
#include "engine3d/container_text.h"
#include "engine3d/engine.h"
#include "tests/engine3d/engine_test_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds container trees through the engine, places and colours them, and checks what drawing,
// searching, measuring and releasing them gives. Update carries placement down the tree, so the
// tests call it before they draw, hit test or measure. Object containers show their draws in the
// engine's log, text containers through a callback. AddChild and RemoveChild change a child's
// reference count, and the engine's container list decides whether a container still exists.
class ContainerTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }
    C3DContainer* Plain(uint32_t id, uint8_t root = 0) { return Engine()->CreateContainer(id, root); }

    // A container at (x, y) with extents 1 on every side.
    C3DContainer* At(uint32_t id, float x, float y)
    {
        // The position is relative to the parent once the container is attached. At (5.5, 5) the
        // rectangle runs from 4.5 to 6.5 in x and from 4 to 6 in y.
        C3DContainer* container = Plain(id);
        const float position[3] = {x, y, 0};
        container->SetPosition(position);
        const float extents[4] = {1, 1, 1, 1};
        container->SetExtents(extents);
        return container;
    }

    CRecordingWorld m_World;
};

TEST_F(ContainerTest, FactoriesSetIdAndType)
{
    C3DContainer* plain = Plain(0xAB123456u);
    // An id keeps its low 24 bits, so the top byte 0xAB is dropped.
    EXPECT_EQ(plain->GetId(), 0x123456u);
    EXPECT_EQ(plain->GetType(), static_cast<uint32_t>(CONTAINER_TYPE_PLAIN));
    EXPECT_EQ(Engine()->CreateContainerObject(0xFFFFFFFFu, 0)->GetType(),
              static_cast<uint32_t>(CONTAINER_TYPE_OBJECT));
    C3DContainerText* text = Engine()->CreateContainerText(5, 1);
    EXPECT_EQ(text->GetType(), static_cast<uint32_t>(CONTAINER_TYPE_TEXT));
    EXPECT_TRUE(text->IsRoot());
    EXPECT_EQ(plain->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(plain->IsVisible());
    // A container without a parent is its own top.
    EXPECT_EQ(plain->GetTopContainer(), plain);
}

TEST_F(ContainerTest, ObjectsDrawInChildOrderInBothPassesAtTheirWorldMatrix)
{
    C3DContainer* top = Plain(1);
    C3DObject* objects[3] = {MakeQuads(Engine(), 1), MakeQuads(Engine(), 1), MakeQuads(Engine(), 1)};
    C3DContainerObject* children[3];
    for (int i = 0; i < 3; ++i)
    {
        children[i] = Engine()->CreateContainerObject(10 + i, 0);
        children[i]->SetObject(objects[i]);
        // The second argument is the child's visibility; the search tests pass 0 to add a hidden
        // child.
        top->AddChild(children[i], 1);
    }
    children[1]->SetVisible(0);
    const float offset[3] = {100, 0, 0};
    top->Translate(offset);
    const float step[3] = {0, 7, 0};
    children[2]->Translate(step);
    top->SetColor(0x80FF0000u, 0, 0);
    // The world matrices come from this call. The third child gets its own movement times the
    // parent's, (0, 7, 0) and (100, 0, 0), so its draw below has 100 in element 12 and 7 in
    // element 13.
    top->Update();

    float alphaMatrix[16];
    m_World.Math()->MatrixIdentity(alphaMatrix);
    // Element 13 is the y translation. No container is placed at 42, so an event with this value
    // can only have taken its place from the matrix passed in.
    alphaMatrix[13] = 42.0f;
    Engine()->m_Log.Clear();
    top->Draw(nullptr);
    top->DrawAlpha(alphaMatrix);
    const std::vector<C3DRecordEvent> draws = Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    // Two visible children in two passes make four events: 0 and 1 come from Draw, 2 and 3 from
    // DrawAlpha, both in child order.
    ASSERT_EQ(draws.size(), 4u); // the invisible child draws in neither pass
    EXPECT_EQ(draws[0].m_pObject, objects[0]);
    EXPECT_EQ(draws[1].m_pObject, objects[2]);
    EXPECT_EQ(draws[0].m_mMatrix[12], 100.0f);
    EXPECT_EQ(draws[1].m_mMatrix[12], 100.0f); // own x parent
    EXPECT_EQ(draws[1].m_mMatrix[13], 7.0f);
    EXPECT_EQ(draws[1].m_nColor, 0x80FF0000u);
    EXPECT_EQ(draws[2].m_pObject, objects[0]);
    EXPECT_EQ(draws[3].m_mMatrix[13], 42.0f); // the alpha pass places by the given matrix

    // Drawn objects keep no pointer into the containers.
    EXPECT_EQ(objects[0]->GetMatrix(), objects[0]->GetOwnMatrix());
}

TEST_F(ContainerTest, ObjectContainerWithOneSubsetSetsItsTextureThereOnly)
{
    C3DObject* object = MakeQuads(Engine(), 3);
    std::vector<uint8_t> image = RawImage();
    C3DTexture* texture = Engine()->MakeTextureFromAddress(0, 0, image.data(),
                                                           static_cast<uint32_t>(image.size()), u"t/tex.raw");
    C3DContainerObject* container = Engine()->CreateContainerObject(3, 0);
    container->SetObject(object);
    container->SetTexture(texture);
    // The object has three quads, one subset each. Choosing subset 2 limits both the texture and
    // the drawing to it, so one event is expected below instead of three.
    container->SetSubset(2);
    container->Update();
    Engine()->m_Log.Clear();
    container->Draw(nullptr);
    EXPECT_EQ(object->GetTexture(2, 0), texture);
    EXPECT_EQ(object->GetTexture(1, 0), nullptr);
    const std::vector<C3DRecordEvent> draws = Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_nSubset, 2u);
    EXPECT_EQ(draws[0].m_apTextures[0], texture);
}

// Holds the arguments of one callback call by value. The text is a string of its own, so a record
// stays the same when the test later changes the buffer it came from.
struct TextDraw
{
    float m_vPosition[3];
    float m_vScale[2];
    uint32_t m_nColor;
    uint32_t m_nFlags;
    std::u16string m_szText;
};

// The context comes back as the pointer given to SetDrawContext, so it must be a vector of
// TextDraw that outlives the draws. A null text is recorded as an empty string.
ResultCode RecordText(const float* position, uint32_t color, const float* scale, uint32_t flags,
                      const WCHAR* text, void* context)
{
    TextDraw draw = {
        {position[0], position[1], position[2]}, {scale[0], scale[1]}, color, flags, text ? text : u""};
    static_cast<std::vector<TextDraw>*>(context)->push_back(draw);
    return RESULT_OK;
}

TEST_F(ContainerTest, TextContainerHandsItsTextToTheCallback)
{
    C3DContainer* parent = Plain(1);
    // The parent's scale affects both the size and the place of the text: the scale 1.5 becomes 3
    // and the x position 3 becomes 6.
    parent->Scale(2.0f);
    C3DContainerText* text = Engine()->CreateContainerText(2, 0);
    parent->AddChild(text, 1);
    std::vector<TextDraw> draws;
    text->SetDrawCallback(&RecordText);
    text->SetDrawContext(&draws);
    text->SetScale(1.5f, 0.5f);
    text->SetTextFlags(0x101);
    const float position[3] = {3, 4, 0};
    text->SetPosition(position);

    WCHAR buffer[] = u"first";
    ASSERT_EQ(text->SetText(buffer), RESULT_OK);
    buffer[0] = u'F'; // the container keeps its own copy
    parent->Update();
    parent->Draw(nullptr);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_szText, u"first");
    EXPECT_FLOAT_EQ(draws[0].m_vScale[0], 3.0f); // 2 x 1.5
    EXPECT_FLOAT_EQ(draws[0].m_vScale[1], 1.0f);
    EXPECT_FLOAT_EQ(draws[0].m_vPosition[0], 6.0f);
    EXPECT_EQ(draws[0].m_nFlags, 0x101u);

    ASSERT_EQ(text->SetText(u"second"), RESULT_OK); // frees the first copy
    text->AttachText(buffer);                       // frees the second, keeps the pointer
    // The same pointer comes back, so there is no copy this time and the buffer has to stay alive
    // for as long as the container may draw it.
    EXPECT_EQ(text->GetText(), buffer);
    float matrix[16];
    m_World.Math()->MatrixIdentity(matrix);
    matrix[12] = 9.0f;
    parent->DrawAlpha(matrix);
    ASSERT_EQ(draws.size(), 2u);
    // The capital letter was written into the buffer after the first SetText. It shows up now
    // because the attached buffer is read directly, while the earlier copy still gave the old
    // spelling.
    EXPECT_EQ(draws[1].m_szText, u"First");
    // The x of the given matrix replaces the 6 that the tree's own placement gave in the first
    // pass.
    EXPECT_FLOAT_EQ(draws[1].m_vPosition[0], 9.0f);
}

TEST_F(ContainerTest, FindAtPrefersTheLastAddedVisibleChild)
{
    C3DContainer* top = At(1, 0, 0);
    C3DContainer* under = At(2, 5, 5);
    C3DContainer* over = At(3, 5.5f, 5);
    C3DContainer* hidden = At(4, 5, 5);
    top->AddChild(under, 1);
    top->AddChild(over, 1);
    // The hidden child is added last and covers the same area as the first, so it would win the
    // search below if visibility were ignored.
    top->AddChild(hidden, 0);
    top->Update();
    // The point lies inside all three children; the hidden one is skipped, and of the other two
    // the later one is found.
    const float both[2] = {5.2f, 5.0f};
    EXPECT_EQ(top->FindAt(both), over);
    // At x = 4.2 the point is left of 4.5, where the second child begins, so the search goes on to
    // the earlier child.
    const float onlyUnder[2] = {4.2f, 5.0f};
    EXPECT_EQ(top->FindAt(onlyUnder), under);
    // No child covers this point, so the search falls back to the container it started from.
    const float onTop[2] = {0.5f, 0.0f};
    EXPECT_EQ(top->FindAt(onTop), top);
    const float border[2] = {1.0f, 0.0f}; // exactly on the edge: outside
    EXPECT_FALSE(top->HitTest(border));
    const float nowhere[2] = {50, 50};
    EXPECT_EQ(top->FindAt(nowhere), nullptr);
}

TEST_F(ContainerTest, FindByIdPrefersDescendantsAndSeesInvisibleOnes)
{
    C3DContainer* top = Plain(1);
    C3DContainer* child = Plain(7);
    C3DContainer* grandchild = Plain(7);
    C3DContainer* hidden = Plain(9);
    top->AddChild(child, 1);
    child->AddChild(grandchild, 1);
    top->AddChild(hidden, 0);
    // Child and grandchild share the id 7, and the deeper one is returned because descendants are
    // searched before the container itself.
    EXPECT_EQ(top->FindById(7), grandchild);
    // The searched id is cut to 24 bits as well, so 0xFF000009 finds 9.
    EXPECT_EQ(top->FindById(0xFF000009u), hidden);
    EXPECT_EQ(top->FindById(1), top);
    EXPECT_EQ(top->FindById(8), nullptr);
}

TEST_F(ContainerTest, ChildrenBoundsAndColourHandedDown)
{
    C3DContainer* top = At(1, 10, 10);
    top->Update();
    float bounds[4];
    top->GetChildrenBounds(bounds, CONTAINER_TYPE_PLAIN);
    // The rectangle runs from 9 to 11, and the search starts with the minimum at 11 and the
    // maximum at 9. Callers can thus get a minimum above the maximum when no child matches.
    EXPECT_EQ(bounds[0], 11.0f); // no child: the own rectangle inside out
    EXPECT_EQ(bounds[2], 9.0f);

    // Under a parent at (10, 10) the two children end up at world positions (30, 13) and (14, 40).
    C3DContainer* a = At(2, 20, 3);
    C3DContainer* b = At(3, 4, 30);
    top->AddChild(a, 1);
    top->AddChild(b, 1);
    top->AddChild(Engine()->CreateContainerText(4, 0), 1); // another type: not counted
    top->Update();
    top->GetChildrenBounds(bounds, CONTAINER_TYPE_PLAIN);
    EXPECT_EQ(bounds[0], 11.0f); // min x: 14 and 30 (world) are not below 11
    EXPECT_EQ(bounds[1], 11.0f);
    // The maxima are the children's positions without their extents: 30 and 40, not 31 and 41. The
    // order of the array is minimum x, minimum y, maximum x, maximum y.
    EXPECT_EQ(bounds[2], 30.0f);
    EXPECT_EQ(bounds[3], 40.0f);

    // This colour has to be set before the alpha of the parent changes, because a child takes over
    // the parent's colour while it is still white.
    b->SetColor(0xFF00FF00u, 0, 0);
    top->SetAlpha(128);
    // The alpha 128 is 0x80 in the top byte; the other three bytes stay as they were.
    EXPECT_EQ(top->GetColor(), 0x80FFFFFFu);
    EXPECT_EQ(a->GetColor(), 0x80FFFFFFu); // was white
    EXPECT_EQ(b->GetColor(), 0xFF00FF00u); // had its own colour
}

TEST_F(ContainerTest, RemoveChildOfAStrangerChangesNothing)
{
    C3DContainer* top = Plain(1);
    C3DContainer* child = Plain(2);
    C3DContainer* stranger = Plain(3);
    // A container cannot become its own child, which would make every walk down the tree endless.
    EXPECT_EQ(top->AddChild(top, 1), RESULT_FAIL);
    top->AddChild(child, 1);
    EXPECT_EQ(top->RemoveChild(stranger), RESULT_FAIL);
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(top->RemoveChild(child), RESULT_OK);
    // Removing a child gives up the parent's reference but does not destroy the container, which
    // is still used on the next line.
    EXPECT_EQ(child->GetRefCount(), 0);
    EXPECT_EQ(child->GetTopContainer(), child);
}

TEST_F(ContainerTest, ReleaseContainerTakesChildrenFirstAndKeepsSharedOnes)
{
    C3DContainer* top = Plain(1);
    C3DContainer* other = Plain(2);
    C3DContainer* children[3] = {Plain(10), Plain(11), Plain(12)};
    for (C3DContainer* child : children)
        top->AddChild(child, 1);
    // The second parent adds a second reference, which is what keeps this child alive when the
    // first tree is released.
    other->AddChild(children[1], 1); // shared: two parents
    C3DContainer* grandchild = Plain(20);
    children[0]->AddChild(grandchild, 1);

    // From here on the pointers to the released containers serve merely as search keys for the
    // engine's list; they must not be dereferenced.
    EXPECT_EQ(Engine()->ReleaseContainer(top), RESULT_OK);
    EXPECT_EQ(Engine()->m_listContainer.Find(top), nullptr);
    EXPECT_EQ(Engine()->m_listContainer.Find(children[0]), nullptr);
    EXPECT_EQ(Engine()->m_listContainer.Find(grandchild), nullptr);
    // The shared child survives, no longer pointing into the released tree.
    ASSERT_NE(Engine()->m_listContainer.Find(children[1]), nullptr);
    EXPECT_EQ(children[1]->GetRefCount(), 1);
    // The child is its own top although the other container still lists it, because its link to
    // the released parent has been cleared.
    EXPECT_EQ(children[1]->GetTopContainer(), children[1]);
    other->Update();
    other->Draw(nullptr);

    // A container still used by a parent after its own release stays listed.
    other->AddChild(children[1], 1);
    // The failure means that a reference is left, so the pointer stays valid and the container is
    // freed later together with its parent.
    EXPECT_EQ(Engine()->ReleaseContainer(children[1]), RESULT_FAIL);
    EXPECT_NE(Engine()->m_listContainer.Find(children[1]), nullptr);
    EXPECT_EQ(Engine()->ReleaseContainer(other), RESULT_OK);
    // Releasing the last parent takes the shared child with it, so the engine's list ends up
    // empty.
    EXPECT_EQ(Engine()->m_listContainer.GetFirst(), nullptr);
}

TEST_F(ContainerTest, ReleasingAnAttachedChildTakesItOutOfItsParent)
{
    C3DContainer* top = Plain(1);
    C3DContainer* child = Plain(2);
    top->AddChild(child, 1);
    EXPECT_EQ(Engine()->ReleaseContainer(child), RESULT_OK);
    // The parent's list must be empty before the next Update and Draw, which would otherwise walk
    // into a released container.
    EXPECT_EQ(top->GetChildren()->GetFirst(), nullptr);
    top->Update();
    top->Draw(nullptr);

    C3DContainer* kept = Plain(3);
    top->AddChild(kept, 1);
    kept->AddChild(Plain(4), 1);
    // The whole subtree below the container goes, here a child with a child of its own, while the
    // container itself stays listed and can be filled again.
    EXPECT_EQ(Engine()->ReleaseContainerChildren(top), RESULT_OK);
    EXPECT_EQ(top->GetChildren()->GetFirst(), nullptr);
    EXPECT_NE(Engine()->m_listContainer.Find(top), nullptr);
    EXPECT_EQ(Engine()->m_listContainer.Find(kept), nullptr);
}
} // namespace
