#pragma once
// The score service's side of the game's online protocol, for tests and for trying the game by hand:
// accounts ("set_user") kept in memory, scores ("set_score") checked and appended to a file.
#include <set>
#include <string>
#include <utility>
#include <vector>

// The query's name and value pairs, percent-decoded, in their order.
typedef std::vector<std::pair<std::string, std::string>> QueryPairs;
QueryPairs ParseQuery(const std::string& query);
std::string PercentDecode(const std::string& text);
// Every byte but letters, digits and "-._~" as "%XX".
std::string PercentEncode(const std::string& text);

class CScoreService
{
public:
    // The check key shared with the game; the file that keeps the accepted scores, one line each
    // (its lines read at start tell scores received before).
    CScoreService(std::string key, std::string scoresPath);

    // The answer to a request: the target ("/path?query") and the Host header it came with.
    // set_user: "1" new account, "2" known account with its password, "-1" login refused (empty, or
    // taken with another password), "-2" e-mail refused. set_score: "1" accepted, "2" received before,
    // "-1" unknown account or wrong password, "-2" wrong check value, "-3" malformed score. Anything
    // else: "0".
    std::string Answer(const std::string& target, const std::string& host);

private:
    std::string SetUser(const QueryPairs& pairs);
    std::string SetScore(const QueryPairs& pairs, const std::string& base);
    // MD5 over the key and the low bytes of the plain request before "&crc=", lower-case hex.
    std::string CheckValue(const std::string& base, const QueryPairs& pairs) const;

    struct Account
    {
        std::string password;
        std::string email;
    };

    std::string m_key;
    std::string m_scoresPath;
    std::vector<std::pair<std::string, Account>> m_accounts;
    std::set<std::string> m_received;
};
