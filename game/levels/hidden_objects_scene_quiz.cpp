// The quiz of a param: the question and up to four answers laid out over the darkened scene, the
// player's choice confirmed with the dialog's next button, and the chosen answer's outcome.
#include "game/levels/hidden_objects_scene.h"

#include "core/random.h"
#include "engine3d/vector.h"
#include "game/levels/tooltip.h"
#include "game/menus/menu_dialog.h"
#include "game/widgets/background.h"
#include "game/widgets/dialog_code.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <algorithm>
#include <vector>

namespace
{
// An index into the strings manager's symbol table, not a character to search for;
// WrappedGameString uses '|' when the table is too short for it.
constexpr uint32_t kLineBreakSymbol = 124;
// Fade gained per update at a timer factor of 1, so the full fade takes about ten updates.
constexpr float kQuizzFadeSpeed = 0.1f;
constexpr uint32_t kDeveloperRight = 0xFF00FF00u;
constexpr uint32_t kDeveloperWrong = 0xFFFF0000u;

// Replaces the top byte and keeps the rest: 0xFF102030 with alpha 128 gives 0x80102030. The alpha
// must be at most 255, as higher bits are shifted out.
uint32_t WithAlpha(uint32_t colour, uint32_t alpha)
{
    return (colour & 0x00FFFFFFu) | alpha << 24;
}
} // namespace

namespace
{
// The game string with the line-break symbol turned into new lines, wrapped to the width.
std::u16string WrappedGameString(CManagedWorld* world, int32_t id, float width)
{
    // A null world, a missing strings manager or a negative id such as -1 gives an empty string,
    // so callers pass ids on untested.
    const CStringsManager* strings = world != nullptr ? world->m_pStringsManager : nullptr;
    if (strings == nullptr || id < 0)
        return u"";
    std::u16string text = strings->GetGameString(static_cast<uint32_t>(id));
    const WCHAR lineBreak = kLineBreakSymbol < strings->m_aSymbols.size()
                                ? strings->m_aSymbols[kLineBreakSymbol]
                                : static_cast<WCHAR>('|');
    // Done before the early return and before the wrap, so text that stays unwrapped still gets
    // its line breaks.
    std::replace(text.begin(), text.end(), lineBreak, static_cast<char16_t>('\n'));
    if (world->m_pFont == nullptr || width <= 0.0f)
        return text;
    // The wrapped copy has room for a break after every character.
    std::vector<WCHAR> out(2 * text.size() + 2, 0);
    const TextStyle& style = world->m_GameTextStyle;
    world->m_pFont->WrapText(style.m_fWidth, style.m_fHeight, text.c_str(), out.data(),
                             static_cast<uint32_t>(out.size()), static_cast<uint16_t>(width),
                             strings->GetBreakChar(), strings->m_szNoEndChars, strings->m_szNoStartChars, 0);
    // The buffer was filled with zeros, and the string ends at the first one left after the
    // wrapped text.
    return std::u16string(out.data());
}
} // namespace

// Opens the quiz of the current param. The texts are wrapped once here, so RenderQuizz only draws
// finished strings. The choice, the open flag and the fade are set before the checks, so they
// change even when there is no param to lay out.
void CHiddenObjectsScene::SetUpQuizz()
{
    m_nChosenAnswer = QUIZZ_NO_ANSWER;
    m_bQuizzOpen = 1;
    m_fFade = 0.0f;
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || m_pPrivate == nullptr)
        return;
    const SceneParamTail& tail = param->m_tail;
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    const uint16_t questionBorder = data != nullptr ? data->m_nQuizzQuestionBorder : 50;
    const uint16_t answersBorder = data != nullptr ? data->m_nQuizzAnswersBorder : 25;
    m_szQuizzQuestion = WrappedGameString(
        world, tail.m_nQuizzQuestion, static_cast<uint16_t>(m_pPrivate->m_nVirtualWidth - questionBorder));
    // Layout 1 gives an answer the whole width, the others half of it. With a virtual width of
    // 1024 and a border of 25, answers wrap at 999 or at 487.
    const uint32_t column =
        tail.m_nQuizzLayout == 1 ? m_pPrivate->m_nVirtualWidth : m_pPrivate->m_nVirtualWidth / 2;
    bool exists[QUIZZ_ANSWER_COUNT];
    for (uint32_t j = 0; j < QUIZZ_ANSWER_COUNT; ++j)
    {
        // A missing answer keeps its slot with an empty text, so index j means the same answer
        // here and in the param.
        exists[j] = tail.m_aAnswers[j].Exists();
        m_aszQuizzAnswers[j] = exists[j] ? WrappedGameString(world, tail.m_aAnswers[j].m_nText,
                                                             static_cast<float>(column) - answersBorder)
                                         : u"";
    }
    CWorldPrivate* p = m_pPrivate;
    // Fills the table from a place on the screen to an answer index. Drawing and choosing both go
    // through it, so they agree on which answer stands where.
    PlaceQuizzAnswers(exists, m_abAnswerOrder, [p]() { return p != nullptr ? Random(p) : 0u; });
    // Hits of an earlier quiz are dropped here, because RenderQuizz refreshes them only when there
    // is a font.
    std::fill(std::begin(m_abAnswerHit), std::end(m_abAnswerHit), 0);
}

// CheckCompletion calls this in the quiz state in place of UpdatePartFades, so fades of parts
// begun earlier must be stepped from here to go on.
ResultCode CHiddenObjectsScene::UpdateQuizz()
{
    const float tf = m_pPrivate != nullptr ? TimerFactorOf(m_pPrivate) : 1.0f;
    m_fFade = std::min(1.0f, m_fFade + tf * kQuizzFadeSpeed);
    UpdatePartFades();
    return RESULT_OK;
}

// Takes a place on the screen and turns it into an answer index. It only marks the answer; while
// the quiz is open another choice replaces it, and ApplyQuizzAnswer carries out the outcome.
ResultCode CHiddenObjectsScene::ChooseQuizzAnswer(uint32_t place)
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || place >= QUIZZ_ANSWER_COUNT || m_bQuizzOpen == 0)
        return RESULT_FAIL;
    const uint8_t answer = m_abAnswerOrder[place];
    if (answer >= QUIZZ_ANSWER_COUNT || !param->m_tail.m_aAnswers[answer].Exists())
        return RESULT_FAIL;
    m_nChosenAnswer = answer;
    return RESULT_OK;
}

// Draws the quiz and handles its input in one pass. RESULT_OK means an answer was chosen or
// confirmed in this frame; an ordinary frame without a click also returns RESULT_FAIL.
ResultCode CHiddenObjectsScene::RenderQuizz()
{
    CHiddenObjectsSceneParam* param = SceneParam();
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    if (param == nullptr || world == nullptr || data == nullptr)
        return RESULT_FAIL;
    const SceneParamTail& tail = param->m_tail;
    // Runs from 1 to 255 and never reaches 0: a fade of 0 gives 1, a fade of 0.5 gives 127.
    const uint32_t alpha = std::max<uint32_t>(1, static_cast<uint32_t>(m_fFade * 255.0f));
    if (CBackground* background = Background())
        background->RenderFade(static_cast<uint8_t>(alpha));

    const float vw = static_cast<float>(m_pPrivate->m_nVirtualWidth);
    const float vh = static_cast<float>(m_pPrivate->m_nVirtualHeight);
    const TextStyle& style = world->m_GameTextStyle;
    CZelphFont* font = world->m_pFont;
    if (font != nullptr)
    {
        C3DVector3 out{};
        C3DVector3 position{};
        QuizzQuestionPosition(vh, &position.x, &position.y);
        font->DrawText(&out, m_szQuizzQuestion.c_str(), &position, 4, WithAlpha(style.m_nColor, alpha),
                       style.m_fWidth, style.m_fHeight, nullptr, nullptr, 0);
        const float pointer[2] = {m_pPrivate->m_fMouseX, m_pPrivate->m_fMouseY};
        for (uint32_t place = 0; place < QUIZZ_ANSWER_COUNT; ++place)
        {
            // Cleared before the test below, so a place without an answer cannot keep an old hit.
            m_abAnswerHit[place] = 0;
            const uint8_t j = m_abAnswerOrder[place];
            if (j >= QUIZZ_ANSWER_COUNT || !tail.m_aAnswers[j].Exists())
                continue;
            QuizzPlacePosition(place, tail.m_nQuizzLayout, vw, vh, &position.x, &position.y);
            uint32_t colour = WithAlpha(style.m_nColor, alpha);
            // The chosen answer's link colour wins over the developer colours, which are opaque
            // and ignore the fade.
            if (j == m_nChosenAnswer)
                colour = WithAlpha(data->m_nLinkColor, alpha);
            else if (IsDeveloperView(data))
                colour = tail.m_aAnswers[j].m_bCorrect != 0 ? kDeveloperRight : kDeveloperWrong;
            font->DrawText(&out, m_aszQuizzAnswers[j].c_str(), &position, 0x204, colour, style.m_fWidth,
                           style.m_fHeight, pointer, nullptr, 0);
            // Hit testing is part of drawing: the answer is drawn with the pointer position, and a
            // non-zero z in the result counts as a hit. The click test further down therefore uses
            // this frame's layout.
            m_abAnswerHit[place] = out.z != 0.0f ? 1 : 0;
        }
    }

    CMenuDialog* dialog = dynamic_cast<CMenuDialog*>(world->m_pMenuDialog);
    // A chosen answer is applied only through the dialog's next button (or its keys); an applied
    // answer is not offered again.
    if (m_nChosenAnswer != QUIZZ_NO_ANSWER && m_bQuizzOpen != 0 && dialog != nullptr)
    {
        dialog->HideNavButtons();
        dialog->ShowNavButtons(false, true, false, false);
        dialog->UpdateNavButtons();
        dialog->RenderNavButtons();
        // Any code other than DIALOG_CODE_HANDLED confirms the choice. The return keeps the same
        // click from also choosing an answer below.
        if (dialog->GetDialogCode() != DIALOG_CODE_HANDLED)
        {
            dialog->PlayClickSound();
            ApplyQuizzAnswer();
            return RESULT_OK;
        }
    }
    if (m_pPrivate->m_abMouseReleased[0] != 0 && m_bQuizzOpen != 0)
        for (uint32_t place = 0; place < QUIZZ_ANSWER_COUNT; ++place)
            if (m_abAnswerHit[place] != 0 && !Failed(ChooseQuizzAnswer(place)))
            {
                if (dialog != nullptr)
                    dialog->PlayClickSound();
                return RESULT_OK;
            }
    return RESULT_FAIL;
}

// Carries out the chosen answer's outcome. m_nChosenAnswer is kept afterwards, since Reset reads
// it to play the sound for the next level.
ResultCode CHiddenObjectsScene::ApplyQuizzAnswer()
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || m_nChosenAnswer >= QUIZZ_ANSWER_COUNT || m_bQuizzOpen == 0)
        return RESULT_FAIL;
    // Closed before anything else runs, so a second call fails at the check above and the outcome
    // is applied once.
    m_bQuizzOpen = 0;
    // Bound to the answered param, so the lines after SelectParam still read this outcome and not
    // one of the newly selected param.
    const QuizzOutcome& outcome = param->m_tail.m_aAnswers[m_nChosenAnswer].Outcome();
    if (outcome.m_nMessage != -1)
        PushMessageId(outcome.m_nMessage);
    RunSceneAction(outcome.m_apActions[QUIZZ_ACTION_TOGGLE_PART], m_nId);
    for (uint32_t a : {QUIZZ_ACTION_SHOW, QUIZZ_ACTION_HIDE, QUIZZ_ACTION_DEACTIVATE, QUIZZ_ACTION_ACTIVATE})
        RunSceneAction(outcome.m_apActions[a], SCENE_ACTION_NO_ARGUMENT);
    CHiddenObjectsWorld* world = World();
    // A next level takes precedence and the next param is then ignored. If the level cannot be
    // selected, the game is completed instead.
    if (outcome.m_nNextLevel != -1)
    {
        if (world == nullptr || Failed(world->SelectLevel(outcome.m_nNextLevel)))
            Complete();
    }
    else if (outcome.m_nNextParam != -1 && world != nullptr)
        world->SelectParam(outcome.m_nNextParam);
    RunSceneAction(outcome.m_apActions[QUIZZ_ACTION_SET_PARAM], SCENE_ACTION_NO_ARGUMENT);
    CheckTooltipsDone();
    PlayTableSound(m_pPrivate, outcome.m_nSound);
    return RESULT_OK;
}
