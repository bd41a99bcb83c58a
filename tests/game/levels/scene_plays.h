#pragma once
// A hidden-object scene played as a player plays it, through the game driver from the test's thread:
// its search steps found object by object and its quiz answered.
#include <functional>
#include <string>

class CGameDriver;

// Finds the objects of the search steps one at a time until the scene leaves them, saving a picture of
// each step under the prefix when it is not empty; beforeFind is told the steps passed so far before
// each find. Answers the steps passed.
int PlaySearchSteps(CGameDriver& driver, const std::string& out, const std::function<void(int)>& beforeFind);
// Clicks a right or a wrong answer where the quiz drew it, twice (the second click only chooses it
// again); a test failure when the quiz has no such answer or a click applied it.
void ChooseQuizAnswer(CGameDriver& driver, bool right);
// The dialog's next button that a chosen answer brings up, clicked.
void ConfirmQuizAnswer(CGameDriver& driver);
// Both of the above.
void AnswerQuizz(CGameDriver& driver, bool right);
