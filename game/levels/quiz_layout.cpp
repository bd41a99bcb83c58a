/*
 * Assigns the four answers of a quiz to four places and gives the screen position of each place.
 * PlaceQuizzAnswers first shuffles all four indices, then swaps entries so that one, two or three
 * existing answers land on fixed places. Which answer stands where stays random, while the set of
 * occupied places depends only on their number. The position functions turn a place into
 * coordinates for one or two columns.
 */
#include "game/levels/quiz_layout.h"

#include <utility>

namespace
{
// An index 0 .. count-1 from a 32-bit random number.
uint32_t Scale(uint32_t random, uint32_t count)
{
    // The high half of the product is the index: 0xC0000000 with a count of 4 gives 3.
    return static_cast<uint32_t>((static_cast<uint64_t>(random) * count) >> 32);
}

bool Has(const bool* exists, const uint8_t* order, uint32_t place)
{
    // The range test comes first, so QUIZZ_NO_ANSWER never indexes exists.
    return order[place] < QUIZZ_ANSWER_COUNT && exists[order[place]];
}

// Swaps place a with the first of the candidate places whose answer is missing.
void SwapWithFirstMissing(const bool* exists, uint8_t* order, uint32_t a, const uint32_t* places,
                          uint32_t count)
{
    // The order stays as it is when every candidate place has an existing answer.
    for (uint32_t i = 0; i < count; ++i)
        if (!Has(exists, order, places[i]))
        {
            std::swap(order[a], order[places[i]]);
            return;
        }
}
} // namespace

void PlaceQuizzAnswers(const bool exists[QUIZZ_ANSWER_COUNT], uint8_t order[QUIZZ_ANSWER_COUNT],
                       const std::function<uint32_t()>& random)
{
    for (uint32_t i = 0; i < QUIZZ_ANSWER_COUNT; ++i)
        order[i] = QUIZZ_NO_ANSWER;
    for (uint32_t i = 0; i < QUIZZ_ANSWER_COUNT; ++i)
    {
        // A bounded number of draws; the last free index follows when the generator keeps repeating.
        uint32_t r = 0;
        bool placed = false;
        // Draws again until the index is not used by an earlier place.
        for (int draw = 0; draw < 1000 && !placed; ++draw)
        {
            r = Scale(random(), QUIZZ_ANSWER_COUNT);
            placed = true;
            for (uint32_t k = 0; k < i; ++k)
                placed = placed && order[k] != r;
        }
        // At most three indices are taken by earlier places, so a free one is found and order ends
        // up holding each answer once.
        for (uint32_t candidate = 0; !placed && candidate < QUIZZ_ANSWER_COUNT; ++candidate)
        {
            r = candidate;
            placed = true;
            for (uint32_t k = 0; k < i; ++k)
                placed = placed && order[k] != r;
        }
        order[i] = static_cast<uint8_t>(r);
    }

    uint32_t n = 0;
    for (uint32_t j = 0; j < QUIZZ_ANSWER_COUNT; ++j)
        n += exists[j] ? 1 : 0;
    // A single answer goes to place 2. With only answer 1 existing, the order 1, 3, 0, 2 becomes
    // 0, 3, 1, 2.
    if (n == 1)
    {
        if (!Has(exists, order, 2))
            for (uint32_t place : {0u, 1u, 3u})
                if (Has(exists, order, place))
                {
                    std::swap(order[place], order[2]);
                    break;
                }
    }
    else if (n == 2)
    {
        // Two answers go to places 1 and 3. With answers 2 and 3 existing, the order 2, 0, 3, 1
        // first becomes 0, 2, 3, 1 and then 0, 2, 1, 3.
        static const uint32_t kOdd[] = {1, 3};
        if (Has(exists, order, 0))
            SwapWithFirstMissing(exists, order, 0, kOdd, 2);
        if (Has(exists, order, 2))
            SwapWithFirstMissing(exists, order, 2, kOdd, 2);
    }
    else if (n == 3)
    {
        // Three answers fill places 1 to 3, so the missing one is moved to place 0.
        static const uint32_t kRest[] = {1, 2, 3};
        if (Has(exists, order, 0))
            SwapWithFirstMissing(exists, order, 0, kRest, 3);
    }
}

void QuizzPlacePosition(uint32_t place, uint32_t layout, float virtualWidth, float virtualHeight, float* x,
                        float* y)
{
    static const float kColumn[QUIZZ_ANSWER_COUNT] = {0.25f, 0.40625f, 0.5625f, 0.71875f};
    // Even places are in the left column and odd ones in the right. On a 1024 by 768 screen, place
    // 1 is at x 256 and y 228.
    static const float kGrid[QUIZZ_ANSWER_COUNT] = {0.421875f, 0.296875f, 0.671875f, 0.546875f};
    // Keeps the table index in range: place 5 counts as 1.
    place %= QUIZZ_ANSWER_COUNT;
    // The integer division drops the fraction, so a width of 1026 gives 256 and not 256.5.
    const float quarter = static_cast<float>(static_cast<int32_t>(virtualWidth) / 4);
    if (layout == 1)
    {
        *x = 0.0f;
        *y = kColumn[place] * virtualHeight;
        return;
    }
    *x = place % 2 == 0 ? -quarter : quarter;
    *y = kGrid[place] * virtualHeight;
}

// One sixteenth of the height, above the highest answer of both layouts: 48 on a height of 768.
void QuizzQuestionPosition(float virtualHeight, float* x, float* y)
{
    *x = 0.0f;
    *y = 0.0625f * virtualHeight;
}
