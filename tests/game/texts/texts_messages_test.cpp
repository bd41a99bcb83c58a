// Which queue the next "ingame" message comes from: the level's before every tooltip's, then the first
// tooltip that has one, the others keeping theirs.
#include "game/world/message_sources.h"
#include "present/managed_object3d.h"
#include "tools/engine3d_recording/recording_world.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace
{
class QueueElement : public CManagedObject3D, public CMessageSource
{
public:
    QueueElement(CWorldPrivate* p, std::deque<int32_t> ids) : CManagedObject3D(p, 0), m_ids(std::move(ids)) {}
    int32_t PeekMessageId() const override { return m_ids.empty() ? -1 : m_ids.front(); }
    void PopMessageId() override { m_ids.pop_front(); }
    std::deque<int32_t> m_ids;
};

TEST(TextsMessagesTest, TheLevelsQueueComesFirstThenTheFirstTooltipWithAMessage)
{
    CRecordingWorld recording;
    CWorldPrivate* p = recording.Private();
    QueueElement level(p, {});
    CManagedObject3D plain(p, 1);
    QueueElement first(p, {});
    QueueElement second(p, {21, 22});
    QueueElement third(p, {31});
    CManagedObject3D* tooltips[] = {nullptr, &plain, &first, &second, &third};

    // The tooltips in order: the second one's two messages, then the third's.
    std::vector<int32_t> taken;
    for (CMessageSource* source = NextMessageSource(&level, tooltips, 5); source != nullptr;
         source = NextMessageSource(&level, tooltips, 5))
    {
        taken.push_back(source->PeekMessageId());
        source->PopMessageId();
        if (taken.size() == 1)
        {
            EXPECT_EQ(third.m_ids.size(), 1u) << "one message at a time";
            // A message the level queues now goes before the tooltips' rest.
            level.m_ids.push_back(11);
        }
    }
    EXPECT_EQ(taken, (std::vector<int32_t>{21, 11, 22, 31}));
    // An element without a queue, a missing level or no tooltips have nothing.
    EXPECT_EQ(NextMessageSource(&plain, nullptr, 0), nullptr);
    EXPECT_EQ(NextMessageSource(nullptr, tooltips, 5), nullptr);
}
} // namespace
