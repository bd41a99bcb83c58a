#pragma once
// Where a quiz puts its answers: a random order of the four answers over the four places, fixed up so
// that the answers that exist always stand at the same places for their number.
#include <cstdint>
#include <functional>

constexpr uint32_t QUIZZ_ANSWER_COUNT = 4;
constexpr uint8_t QUIZZ_NO_ANSWER = 0xFF;

// order[place] := the answer index shown at each place. exists[j]: answer j has a text. random gives
// 32-bit numbers.
void PlaceQuizzAnswers(const bool exists[QUIZZ_ANSWER_COUNT], uint8_t order[QUIZZ_ANSWER_COUNT],
                       const std::function<uint32_t()>& random);

// Screen position of a place (x from the screen centre); layout 1 is one column, others two.
void QuizzPlacePosition(uint32_t place, uint32_t layout, float virtualWidth, float virtualHeight, float* x,
                        float* y);
// The question's position in both layouts.
void QuizzQuestionPosition(float virtualHeight, float* x, float* y);
