#pragma once
// The mini-games shown from a scene model in an archive through the recording 3D module: the tooltip
// tests' world (a 1024 x 768 screen, identity camera) with the model as level 0's scene and collision.
#include "core/packer.h"
#include "core/program_key.h"
#include "tests/game/levels/tooltip_world.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MiniGameShowWorldTest : public TooltipWorldTest
{
protected:
    // The archive of level 0's models.
    void UseModel(const std::string& model)
    {
        m_data.Write("levels.pak",
                     BuildPak({{"_raw.test/_level_0.obj.3dx", model}, {"_raw.test/_level_0.col.3dx", model}},
                              PROGRAM_KEY));
        m_world.SetParameters(nullptr, nullptr, nullptr, m_data.WideFile("levels.pak").c_str(), 0,
                              FindPackerEntry, nullptr);
    }

    // A level 0 of that class, loaded, with the record body read.
    template <typename Level> Level* Add(const std::string& body)
    {
        auto level = std::make_unique<Level>(m_world.m_pPrivate, 0);
        Level* raw = level.get();
        m_elements.push_back(std::move(level));
        EXPECT_EQ(RESULT_OK, raw->Load());
        EXPECT_EQ(RESULT_OK, LoadRecord(raw, body));
        return raw;
    }
};
