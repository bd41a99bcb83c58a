/*
 * Serves the mini-games of a level with shared steps: the game buttons and their charges, sounds,
 * leave messages, moving on, the tutorial text, and the geometry and meshes of a cell board.
 * UpdateMiniGameCharges turns running charges into flags of a button record, RenderMiniGameButtons
 * shows buttons from such a record, and ClickedGameButton answers only while their container is
 * visible. Elements 12 and 13 of the game data's m_mCamera shift the cell positions, and
 * PrepareMiniGameTutorial hands the same matrix to the scene object, so the two move together.
 * Tutorial text is formatted into a string the caller keeps and is cut or split into lines only
 * when drawn.
 */
#include "game/minigames/match3_minigame.h"

#include "core/format_string.h"
#include "core/world_private.h"
#include "engine3d/batch.h"
#include "engine3d/container.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/hidden_objects_world.h"
#include "game/levels/level.h"
#include "game/menus/menus.h"
#include "game/widgets/particules.h"
#include "game/widgets/quad_object.h"
#include "present/auto_load.h"
#include "present/managed_part.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"

#include <string>

namespace
{
constexpr uint8_t kFromArchive = 2;
// Fractions of the virtual screen, not pixels; Burst scales them. They place only the sparks, so
// moving a button in its container means changing them too.
constexpr float kButtonColumnX = 0.95f;
constexpr float kSolveButtonY = 0.77f;
constexpr float kSkipButtonY = 0.89f;
constexpr uint32_t kSparkTexture = 1;
constexpr uint32_t kSparkSubset = 4;
constexpr uint32_t kSparkEasing = 3;
constexpr float kSparkDuration = 2.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

C3DContainer* GameButtons(CHiddenObjectsWorld* world)
{
    CMenus* menus = MiniGameMenus(world);
    return menus != nullptr ? menus->m_pGameButtons : nullptr;
}

// Two ways to choose: with a record, a button shows when its byte is nonzero; without one, only
// the button with the id in only. Passing no record and MINIGAME_BUTTON_NONE hides every button
// found, since the loop ends before that id.
void ShowButtons(C3DContainer* buttons, const uint8_t* record, uint32_t count, uint32_t only)
{
    buttons->SetVisible(1);
    for (uint32_t id = 0; id < MINIGAME_BUTTON_NONE; ++id)
        if (C3DContainer* button = buttons->FindById(id))
        {
            // The count is tested first, so a short record is not read past its end and the
            // buttons beyond it are hidden.
            const bool shown = record != nullptr ? id < count && record[id] != 0 : id == only;
            button->SetVisible(shown ? 1 : 0);
        }
    buttons->Update();
    buttons->Draw(nullptr);
}

void Burst(CLevel* level, float y)
{
    CParticules* particules = level->Particules();
    const HiddenObjectsGameData* data = level->GameData();
    if (particules == nullptr || data == nullptr)
        return;
    const CWorldPrivate* p = level->m_pPrivate;
    // With a virtual width of 1000 the burst is centred on x = 950.
    const float at[3] = {kButtonColumnX * p->m_nVirtualWidth, y * p->m_nVirtualHeight, 0.0f};
    particules->ExplodeAround(at, kSparkTexture, kSparkSubset + data->m_nButtonParticuleIndex, kSparkEasing,
                              kSparkDuration, kWhite, nullptr);
}

// A charge that reaches 0 (a whole number of ticks lands on it exactly) has run out.
void RunCharge(CLevel* level, float* charge, uint8_t* ready, uint8_t* charging, float y)
{
    // A charge at 0 is idle, not finished: returning here leaves both flags alone and keeps the
    // burst from repeating on every later tick.
    if (!(*charge > 0.0f))
        return;
    *charge -= MiniGameTimerFactor(level);
    // With a factor of 1, a charge of 1.5 goes to 0.5 and returns here; the next tick takes it to
    // -0.5, which is set back to 0, flips the flags and fires the burst once.
    if (*charge > 0.0f)
        return;
    *charge = 0.0f;
    *ready = 1;
    *charging = 0;
    Burst(level, y);
}
} // namespace

// Null without a world, and also when the current menu dialog is not a CMenus, so callers need
// just the one test.
CMenus* MiniGameMenus(CHiddenObjectsWorld* world)
{
    return world != nullptr ? dynamic_cast<CMenus*>(world->m_pMenuDialog) : nullptr;
}

void RenderMiniGameButtons(CHiddenObjectsWorld* world, const uint8_t* record, uint32_t count)
{
    if (C3DContainer* buttons = GameButtons(world))
        ShowButtons(buttons, record, count, MINIGAME_BUTTON_NONE);
}

void RenderOneGameButton(CHiddenObjectsWorld* world, uint32_t id)
{
    if (C3DContainer* buttons = GameButtons(world))
        ShowButtons(buttons, nullptr, 0, id);
}

// Counts a click only when the press point and the current mouse point fall on the same button;
// pressing on one button and moving to another gives MINIGAME_BUTTON_NONE. It compares positions
// only, so the caller decides when a click has ended.
uint32_t ClickedGameButton(CHiddenObjectsWorld* world)
{
    C3DContainer* buttons = GameButtons(world);
    if (buttons == nullptr || !buttons->IsVisible())
        return MINIGAME_BUTTON_NONE;
    const CWorldPrivate* p = world->m_pPrivate;
    buttons->Update();
    const float press[3] = {p->m_fPressX, p->m_fPressY, 0.0f};
    const float release[3] = {p->m_fMouseX, p->m_fMouseY, 0.0f};
    C3DContainer* pressed = buttons->FindAt(press);
    C3DContainer* hit = buttons->FindAt(release);
    // A hit on the container itself is the gap between buttons, whose id must not be taken for a
    // button's.
    return hit != nullptr && hit == pressed && hit != buttons ? hit->GetId() : MINIGAME_BUTTON_NONE;
}

ResultCode LoadGamesButton(CHiddenObjectsWorld* world)
{
    CMenus* menus = MiniGameMenus(world);
    C3DTexture* texture = menus != nullptr ? menus->m_apTextures[MENU_TEXTURE_GAMES] : nullptr;
    if (texture == nullptr)
        return RESULT_FAIL;
    // Makes repeated calls harmless: a texture already created is kept and not loaded again.
    if (texture->IsCreated())
        return RESULT_OK;
    return AutoLoadTextureFromParam(kFromArchive, texture, u"MENU_DIALOG", u"BUTTONS_GAMES_TEXTURE_FILE_NAME",
                                    u"buttons.games.png", world->m_pPrivate->m_pParamPath, world->m_pPrivate);
}

void ReleaseGamesButton(CHiddenObjectsWorld* world)
{
    CMenus* menus = MiniGameMenus(world);
    if (menus != nullptr && menus->m_apTextures[MENU_TEXTURE_GAMES] != nullptr)
        menus->m_apTextures[MENU_TEXTURE_GAMES]->Release();
}

// The amount a charge loses per call of UpdateMiniGameCharges; 1 when the level has no private
// world data.
float MiniGameTimerFactor(const CLevel* level)
{
    return level->m_pPrivate != nullptr ? static_cast<float>(level->m_pPrivate->m_dTimerFactor) : 1.0f;
}

// Call once per tick, as each call takes one timer factor off both charges. The record must reach
// the highest of the four button ids used here, because no count is passed to check against.
void UpdateMiniGameCharges(CLevel* level, uint8_t* record)
{
    HiddenObjectsGameData* data = level->GameData();
    if (data == nullptr)
        return;
    RunCharge(level, &data->m_fSolveCharge, &record[MINIGAME_BUTTON_SOLVE],
              &record[MINIGAME_BUTTON_SOLVE_CHARGING], kSolveButtonY);
    RunCharge(level, &data->m_fSkipCharge, &record[MINIGAME_BUTTON_SKIP],
              &record[MINIGAME_BUTTON_SKIP_CHARGING], kSkipButtonY);
}

void BurstSolveButton(CLevel* level)
{
    Burst(level, kSolveButtonY);
}

void PlayMiniGameSound(CLevel* level, uint16_t sound)
{
    CSoundsManager* sounds = level->Sounds();
    if (sounds == nullptr || sound == LEVEL_NO_SOUND || sounds->m_fVolume == 0.0f)
        return;
    if (CSoundBuffer* buffer = sounds->GetSound(sound))
        buffer->Play();
}

// Does nothing once the time is over or without a current param. The objective is set even when
// there is no leave message, which is what an id of -1 means.
void MiniGameLeave(CLevel* level)
{
    CLevelParam* param = level->CurrentParam();
    if (level->m_bTimeOver != 0 || param == nullptr)
        return;
    const int32_t id = TakeLevelMessage(&param->m_LeaveMessage);
    if (id != -1)
        level->PushMessageId(id);
    if (CHiddenObjectsWorld* world = level->World())
        world->SetObjectiveMessage(param->m_LeaveObjective.m_nId, param->m_LeaveObjective.m_bRepeat);
}

// Tests the pending game state as well as the current one, so a change to the done state that is
// still waiting also blocks a second move.
bool MiniGameMayMoveOn(CLevel* level)
{
    const CHiddenObjectsWorld* world = level->World();
    return world != nullptr && world->m_nLevelDone == 0 && world->m_nTooltipBusy == 0 &&
           level->m_bTimeOverPending == 0 && world->m_nGameState != GAME_STATE_MINIGAME_DONE &&
           world->m_nPendingGameState != GAME_STATE_MINIGAME_DONE;
}

// The first case that applies wins: bonus mode, then the next level, then the next param, then the
// done state. With nextLevel 3 and nextParam 2 the param is ignored. The level must have a world,
// which a true MiniGameMayMoveOn ensures.
MiniGameMoveOn MoveMiniGameOn(CLevel* level, int32_t nextLevel, int32_t nextParam)
{
    CHiddenObjectsWorld* world = level->World();
    if (level->PlayMode() == PLAY_MODE_BONUS)
    {
        world->ShowMoreBonus();
        return MINIGAME_SHOWED_BONUS;
    }
    if (nextLevel != -1)
    {
        // A level that cannot be selected completes the current one, so the player is not left in
        // a finished mini-game.
        if (Failed(world->SelectLevel(nextLevel)))
            level->Complete();
    }
    else if (nextParam != -1)
        world->SelectParam(nextParam);
    else
        level->m_nState = LEVEL_STATE_DONE;
    return MINIGAME_MOVED_ON;
}

// Fills the values in order: "Get %d of %d%%" with 5 and 20 gives "Get 5 of 20%". Once the values
// run out, further specifiers are copied as they stand.
std::u16string FormatTutorialText(const WCHAR* text, const int32_t* values, uint32_t count)
{
    std::u16string out;
    uint32_t next = 0;
    for (const WCHAR* c = text; *c != 0; ++c)
    {
        // Tested before the number specifiers, so "%%d" becomes "%d" and uses up no value. Reading
        // c[1] is within the string, as it is at worst the terminator.
        if (c[0] == u'%' && c[1] == u'%')
        {
            out += u'%';
            ++c;
            continue;
        }
        if (c[0] == u'%' && (c[1] == u'd' || c[1] == u'i' || c[1] == u'u') && next < count)
        {
            const std::string digits = std::to_string(values[next++]);
            out.append(digits.begin(), digits.end());
            ++c;
            continue;
        }
        out += *c;
    }
    return out;
}

void SetMiniGameTutorialText(CLevel* level, bool known, uint32_t entry, const int32_t* values, uint32_t count,
                             std::u16string* kept)
{
    CHiddenObjectsWorld* world = level->World();
    const HiddenObjectsGameData* data = level->GameData();
    if (world == nullptr || data == nullptr)
        return;
    // These defaults stand when the entry is unknown or outside the table, so the popup then gets
    // id -1 with the missing-string text.
    int32_t id = -1;
    const WCHAR* text = MISSING_STRING;
    if (known && entry < TUTORIAL_TABLE_SIZE)
    {
        id = static_cast<int32_t>(data->m_anTutorial[entry]);
        if (world->m_pStringsManager != nullptr)
            text = world->m_pStringsManager->GetEntry(static_cast<uint32_t>(id));
    }
    *kept = FormatTutorialText(text, values, count);
    if (world->m_pPopupTuto != nullptr)
        world->m_pPopupTuto->SetText(id, kept->c_str());
}

// The page break parts the basic text from the reward text. "Swap#Bonus" draws as "Swap" without
// the reward, and as two lines with it.
void DrawMiniGameTutorialText(CLevel* level, const std::u16string& text, bool reward)
{
    CHiddenObjectsWorld* world = level->World();
    const HiddenObjectsGameData* data = level->GameData();
    if (world == nullptr || data == nullptr || world->m_pFont == nullptr)
        return;
    // A copy, so the caller's text keeps its breaks and can be drawn either way later.
    std::u16string shown = text;
    WCHAR pageBreak = u'#';
    if (world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
    {
        // The text is in symbols: the break is the symbol of '#'.
        std::u16string probe(1, pageBreak);
        world->m_pStringsManager->EncodeSymbols(&probe[0]);
        pageBreak = probe[0];
    }
    const size_t cut = shown.find(pageBreak);
    if (!reward && cut != std::u16string::npos)
        shown.resize(cut);
    for (WCHAR& c : shown)
        if (c == pageBreak)
            c = u'\n';
    const C3DVector3 origin = {0.0f, 0.0f, 0.0f};
    C3DVector3 pen = {};
    world->m_pFont->DrawText(&pen, shown.c_str(), &origin, data->m_nTextFlags,
                             world->m_GameTextStyle.m_nColor, world->m_GameTextStyle.m_fWidth,
                             world->m_GameTextStyle.m_fHeight, nullptr, nullptr, 0);
}

void PrepareMiniGameTutorial(CLevel* level)
{
    HiddenObjectsGameData* data = level->GameData();
    if (level->m_pSceneObject == nullptr || data == nullptr)
        return;
    level->m_pSceneObject->UseOwnMatrix();
    level->m_pSceneObject->SetMatrixPointer(data->m_mCamera);
    level->m_pSceneObject->SetColor(kWhite);
}

// Column 2 with a cell width of 50, an origin of 100 and no camera shift has its centre at 2 * 50
// + 100 + 25 = 225. Missing data counts as no shift.
void MiniGameBoardGeometry::CellCentre(const HiddenObjectsGameData* data, int32_t column, int32_t row,
                                       float* out) const
{
    const float cx = data != nullptr ? data->m_mCamera[12] : 0.0f;
    const float cy = data != nullptr ? data->m_mCamera[13] : 0.0f;
    out[0] = column * m_fCellWidth + m_fOriginX + m_fCellWidth / 2.0f + cx;
    out[1] = row * m_fCellHeight + m_fOriginY + m_fCellHeight / 2.0f + cy;
    out[2] = 0.0f;
}

// Gives left, top, right and bottom, with the same camera shift as CellCentre.
void MiniGameBoardGeometry::Rect(const HiddenObjectsGameData* data, float* out) const
{
    out[0] = m_fOriginX + (data != nullptr ? data->m_mCamera[12] : 0.0f);
    out[1] = m_fOriginY + (data != nullptr ? data->m_mCamera[13] : 0.0f);
    out[2] = out[0] + m_nColumns * m_fCellWidth;
    out[3] = out[1] + m_nRows * m_fCellHeight;
}

// Returns false and leaves column and row untouched when no cell holds the point.
bool MiniGameBoardGeometry::CellAt(const HiddenObjectsGameData* data, float x, float y, int32_t* column,
                                   int32_t* row) const
{
    float rect[4];
    Rect(data, rect);
    for (uint32_t i = 0; i < m_nColumns; ++i)
        for (uint32_t j = 0; j < m_nRows; ++j)
        {
            const float l = rect[0] + i * m_fCellWidth, t = rect[1] + j * m_fCellHeight;
            // Strict on all sides, so a point exactly on a grid line belongs to no cell: with the
            // left edge at 100 and cells 50 wide, x = 150 misses and x = 151 is column 1.
            if (l < x && x < l + m_fCellWidth && t < y && y < t + m_fCellHeight)
            {
                *column = static_cast<int32_t>(i);
                *row = static_cast<int32_t>(j);
                return true;
            }
        }
    return false;
}

// The subset is checked before its bounds are asked for. Use the outputs only on true, as a
// failure of the second query can come after the first has run.
bool MiniGameSubsetBounds(C3DObject* scene, uint32_t subset, float* minimum, float* maximum, float* uvMin,
                          float* uvMax)
{
    return scene != nullptr && subset < scene->GetSubsetCount() &&
           !Failed(scene->GetSubsetBoundingBox(subset, minimum, maximum, 0)) &&
           !Failed(scene->GetSubsetUVBounds(subset, uvMin, uvMax));
}

// Builds one subset per cell, each a quad centred on 0, so it can be placed at a cell centre. The
// texture area is divided evenly: u from 0 to 1 over 4 columns gives steps of 0.25, and column 2
// starts at 0.5.
ResultCode BuildMiniGameSprites(C3DObject* mesh, uint32_t columns, uint32_t rows, const float* uvMin,
                                const float* uvMax, float cellWidth, float cellHeight, const uint16_t* map)
{
    const uint32_t sprites = columns * rows;
    mesh->ReleaseBuffers();
    if (sprites == 0 || Failed(mesh->Create(sprites, 4 * sprites, 4 * sprites)) || Failed(mesh->Lock()))
        return RESULT_FAIL;
    const float du = (uvMax[0] - uvMin[0]) / columns, dv = (uvMax[1] - uvMin[1]) / rows;
    const float w = cellWidth / 2.0f, h = cellHeight / 2.0f;
    for (uint32_t j = 0; j < rows; ++j)
        for (uint32_t i = 0; i < columns; ++i)
        {
            // Row by row, as in CMatch3Board::Index: with 4 columns, column 1 of row 2 is subset 9
            // and owns vertices 36 to 39.
            const uint32_t k = j * columns + i;
            const float u0 = uvMin[0] + i * du, v0 = uvMin[1] + j * dv;
            const QuadUV uv = {{{u0, v0}, {u0 + du, v0}, {u0, v0 + dv}, {u0 + du, v0 + dv}}};
            if (map == nullptr || map[k] != 0)
                WriteQuadSubset(mesh, k, 4 * k, -w, -h, w, h, kWhite, uv);
            else
            {
                // A cell the map marks 0 still gets its batch and indices, so subset k stays
                // matched to cell k for all the others.
                mesh->SetBatch(k, 4 * k, 4, 4 * k, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1);
                mesh->SetIndexRange(4 * k, 4);
            }
        }
    mesh->Unlock(1);
    return RESULT_OK;
}

namespace
{
// Texture coordinates are the position divided by the background size, so the strip shows the
// background exactly where it lies: x = 200 on a width of 800 gives u = 0.25. A size of 0 gives 0
// in place of a division. The count must be at least 3, as a strip makes count - 2 triangles.
ResultCode BuildFlatStrip(C3DObject* object, const float (*points)[2], uint32_t count,
                          const HiddenObjectsGameData* data, C3DTexture* texture)
{
    const float bw = data->m_fBackgroundObjectWidth, bh = data->m_fBackgroundObjectHeight;
    object->ReleaseBuffers();
    if (Failed(object->Create(1, count, count)) || Failed(object->Lock()))
        return RESULT_FAIL;
    for (uint32_t k = 0; k < count; ++k)
        object->SetVertex(k, points[k][0], points[k][1], 0.0f, kWhite, bw != 0.0f ? points[k][0] / bw : 0.0f,
                          bh != 0.0f ? points[k][1] / bh : 0.0f, 0.0f, 0.0f, 0.0f, 0);
    // The board quad and the frame strip start with opposite windings, so culling stays off to
    // show both.
    object->SetBatch(0, 0, count, 0, count, count - 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    object->SetSequentialIndices();
    object->Unlock(1);
    object->SetTexture(texture, 0, 0);
    return RESULT_OK;
}
} // namespace

// The quad covers the board's area and the frame the rest of the background around it. Without a
// frame object only the quad is built; if the frame fails, the quad has already been rebuilt.
ResultCode BuildMiniGameBoardQuads(C3DObject* quad, C3DObject* frame, const HiddenObjectsGameData* data,
                                   const float* minimum, const float* maximum, C3DTexture* background)
{
    const float x0 = minimum[0], y0 = minimum[1], x1 = maximum[0], y1 = maximum[1];
    const float bw = data->m_fBackgroundObjectWidth, bh = data->m_fBackgroundObjectHeight;
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    if (Failed(BuildFlatStrip(quad, corners, 4, data, background)))
        return RESULT_FAIL;
    if (frame == nullptr)
        return RESULT_OK;
    // Outer and inner corners alternate, so each two successive pairs form one side: top, right,
    // bottom, left. The first pair is repeated at the end to close the ring.
    const float strip[FRAME_STRIP_VERTICES][2] = {{0, 0},   {x0, y0}, {bw, 0},  {x1, y0}, {bw, bh},
                                                  {x1, y1}, {0, bh},  {x0, y1}, {0, 0},   {x0, y0}};
    return BuildFlatStrip(frame, strip, FRAME_STRIP_VERTICES, data, background);
}

ResultCode LoadMiniGameTexture(CLevel* level, C3DTexture* texture, const char* name)
{
    // An empty name means no texture is wanted: it counts as success and leaves the texture as it
    // is.
    if (name[0] == '\0')
        return RESULT_OK;
    WCHAR wide[MAX_PATH];
    FormatStringN(wide, MAX_PATH, u"%hs", name);
    return AutoLoadTexture(kFromArchive, texture, wide, level->m_pPrivate);
}

void DrawMiniGameSceneKind(CLevel* level, uint32_t kind)
{
    PrepareMiniGameTutorial(level);
    if (level->m_pSceneObject == nullptr || level->m_pParts == nullptr)
        return;
    // Part i describes subset i of the scene object, so the loop stops at the shorter of the two.
    for (uint32_t i = 0; i < level->m_nPartCount && i < level->m_pSceneObject->GetSubsetCount(); ++i)
        if (level->m_pParts[i].m_nObjectKind == kind)
            level->m_pSceneObject->DrawSubset(i);
}
