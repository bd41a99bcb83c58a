/*
 * Turns a request target and its Host text into a short answer string. Answer splits the query and
 * hands the pairs to SetUser or SetScore by the action value. SetScore checks in a fixed order
 * (account, check value, fields, duplicate, file write), and the first step that fails decides the
 * answer. Accounts live in memory only, so a login must go through set_user in the same run before
 * its scores are taken, while the received scores are reloaded from the file.
 */
#include "tools/score_service/score_service.h"

#include "platform/win32/utf16.h"

#include <md5.h>

#include <cstdio>
#include <fstream>

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Gives the first pair of that name, so a repeated name counts by its first place. The pointer
// leads into the pairs and holds only while that vector lives unchanged.
const std::string* Find(const QueryPairs& pairs, const char* name)
{
    for (const auto& pair : pairs)
        if (pair.first == name)
            return &pair.second;
    return nullptr;
}

bool IsNumber(const std::string& text)
{
    // Nine digits at most: the largest value, 999999999, still fits a signed 32-bit integer.
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "YYYY-MM-DD_HHMMSS".
bool IsDate(const std::string& text)
{
    static const char pattern[] = "dddd-dd-dd_dddddd";
    // sizeof counts the pattern's closing zero, hence the minus 1: 17 characters. The equal length
    // also keeps the index below inside both texts.
    if (text.size() != sizeof(pattern) - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != pattern[i])
            return false;
    return true;
}

// The low byte of each UTF-16 unit of a UTF-8 text: the game's 8-bit form of its characters.
std::string LowBytes(const std::string& utf8)
{
    // U+00E9 takes two bytes in UTF-8 but is one UTF-16 unit, so it becomes the single byte E9.
    std::string bytes;
    for (const char16_t c : Utf8ToUtf16(utf8.c_str()))
        bytes += static_cast<char>(c & 0xFF);
    return bytes;
}
} // namespace

std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A '%' without two hex digits behind it stays as it is, and so does a '+'. In "%41" i + 2
        // is 2, below the size 3, and 4 * 16 + 1 gives 65, 'A'.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

std::string PercentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : text)
    {
        // Unsigned, so that a byte above 127 cannot turn negative and c >> 4 stays an index from 0
        // to 15.
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain)
            out += byte;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

QueryPairs ParseQuery(const std::string& query)
{
    QueryPairs pairs;
    size_t start = 0;
    // The last part ends at the query's size, which moves start one past it and stops the loop.
    // "a=1&&b" gives a with "1" and b with an empty value; the empty part is dropped.
    while (start <= query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty())
        {
            // Split at the first '=' and before decoding, so "k=a=b" has the value "a=b" and an
            // encoded '&' or '=' stays part of its name or value.
            const size_t equals = part.find('=');
            if (equals == std::string::npos)
                pairs.emplace_back(PercentDecode(part), std::string());
            else
                pairs.emplace_back(PercentDecode(part.substr(0, equals)),
                                   PercentDecode(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

CScoreService::CScoreService(std::string key, std::string scoresPath)
    : m_key(std::move(key)), m_scoresPath(std::move(scoresPath))
{
    // If the file cannot be opened the loop reads nothing and the set starts empty.
    std::ifstream in(m_scoresPath);
    std::string line;
    while (std::getline(in, line))
        m_received.insert(line);
}

std::string CScoreService::Answer(const std::string& target, const std::string& host)
{
    const size_t question = target.find('?');
    if (question == std::string::npos)
        return "0";
    const QueryPairs pairs = ParseQuery(target.substr(question + 1));
    const std::string* action = Find(pairs, "action");
    // A found action means there is at least one pair, so front() is valid here.
    if (action == nullptr || pairs.front().first != "action")
        return "0";
    if (*action == "set_user")
        return SetUser(pairs);
    if (*action == "set_score")
        return SetScore(pairs, "http://" + host + target.substr(0, question));
    return "0";
}

std::string CScoreService::SetUser(const QueryPairs& pairs)
{
    const std::string* login = Find(pairs, "login");
    const std::string* password = Find(pairs, "password");
    const std::string* email = Find(pairs, "email");
    if (login == nullptr || login->empty() || password == nullptr)
        return "-1";
    for (const auto& account : m_accounts)
        if (account.first == *login)
            return account.second.password == *password ? "2" : "-1";
    // The search for '@' comes first: it rules out an empty text before front() and back() read
    // it.
    if (email == nullptr || email->find('@') == std::string::npos || email->front() == '@' ||
        email->back() == '@')
        return "-2";
    m_accounts.push_back({*login, Account{*password, *email}});
    return "1";
}

std::string CScoreService::CheckValue(const std::string& base, const QueryPairs& pairs) const
{
    std::string plain = LowBytes(base) + "?";
    // Rebuilds the request from the decoded pairs up to the first "crc", so their order counts:
    // action=set_score, login=a, crc=... gives "action=set_score&login=a" behind the base and "?".
    for (size_t i = 0; i < pairs.size() && pairs[i].first != "crc"; ++i)
    {
        if (i > 0)
            plain += '&';
        plain += LowBytes(pairs[i].first) + "=" + LowBytes(pairs[i].second);
    }
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(m_key.data()), m_key.size());
    MD5Update(&context, reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
    char digits[MD5_DIGEST_STRING_LENGTH];
    MD5End(&context, digits);
    return digits;
}

std::string CScoreService::SetScore(const QueryPairs& pairs, const std::string& base)
{
    const std::string* login = Find(pairs, "login");
    const std::string* password = Find(pairs, "password");
    bool known = false;
    for (const auto& account : m_accounts)
        known = known || (login != nullptr && password != nullptr && account.first == *login &&
                          account.second.password == *password);
    if (!known)
        return "-1";
    const std::string* crc = Find(pairs, "crc");
    if (crc == nullptr || pairs.back().first != "crc" || *crc != CheckValue(base, pairs))
        return "-2";

    // At least one level, each with a whole score and a known mode word, and a date.
    const std::string* date = Find(pairs, "date");
    const std::string* version = Find(pairs, "version");
    size_t levels = 0;
    // Counts up from score1 and stops at the first gap: score1, score2 and score4 make two levels.
    while (Find(pairs, ("score" + std::to_string(levels + 1)).c_str()) != nullptr)
        ++levels;
    bool valid = levels > 0 && date != nullptr && IsDate(*date) && version != nullptr && IsNumber(*version) &&
                 Find(pairs, "jeu") != nullptr && Find(pairs, "plateforme") != nullptr;
    for (size_t i = 1; valid && i <= levels; ++i)
    {
        // Not null: the count above found a score for each number up to levels.
        const std::string* score = Find(pairs, ("score" + std::to_string(i)).c_str());
        const std::string* mode = Find(pairs, ("mode" + std::to_string(i)).c_str());
        valid = IsNumber(*score) && mode != nullptr && (*mode == "story" || *mode == "timeattack");
    }
    if (!valid)
        return "-3";

    // What the service keeps of a score: every pair but the password and the check value.
    std::string line;
    for (const auto& pair : pairs)
    {
        if (pair.first == "password" || pair.first == "crc" || pair.first == "action")
            continue;
        line += (line.empty() ? "" : "&") + PercentEncode(pair.first) + "=" + PercentEncode(pair.second);
    }
    // The line itself is the key for duplicates, so the same pairs in another order are a new
    // score. Encoding leaves no line break in it, which keeps one score to one line of the file.
    if (!m_received.insert(line).second)
        return "2";
    std::FILE* file = std::fopen(m_scoresPath.c_str(), "ab");
    const bool written = file != nullptr && std::fprintf(file, "%s\n", line.c_str()) > 0;
    // The close is tested before the written flag, so an opened file is closed even after a failed
    // write. Its result matters because buffered text may reach the disk only then.
    if (file == nullptr || std::fclose(file) != 0 || !written)
    {
        // Not kept: the game sends it again.
        m_received.erase(line);
        return "0";
    }
    return "1";
}
