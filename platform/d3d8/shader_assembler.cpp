/*
 * Translates ps.1.0 to ps.1.4 assembly text into shader tokens. Run cuts the text into lines and
 * strips comments; the first line with content goes to ParseVersion and each later one to
 * ParseStatement, which checks its operands and passes the finished instruction to Emit. Errors
 * collect through Fail, so one run can report several bad statements, and tokens are handed out
 * only when there is no message. Flags for the phase and the last arithmetic instruction carry
 * from statement to statement, so lines must be parsed in order and an assembler serves one run.
 */
#include "platform/d3d8/shader_assembler.h"

#include "platform/d3d8/float_bits.h"
#include "platform/d3d8/shader_tokens.h"

#include <cctype>
#include <cstdlib>

namespace
{
struct COpInfo
{
    const char* m_szName;
    EShaderOp m_eOp;
    // Operands read after the destination. `def` and `phase` have their own parsing and do not use
    // it.
    int m_nSources;
    DWORD m_nMinMinor; // lowest ps.1.x version that has it
    bool m_bTexture;   // a texture-addressing instruction
};

// Names stand without modifiers: `mul_x2_sat` is looked up as `mul`. An instruction that stops
// existing in a later version cannot be expressed here and is tested in ParseStatement.
const COpInfo kOps[] = {
    {"nop", kOpNop, 0, 0, false},     {"mov", kOpMov, 1, 0, false},    {"add", kOpAdd, 2, 0, false},
    {"sub", kOpSub, 2, 0, false},     {"mul", kOpMul, 2, 0, false},    {"mad", kOpMad, 3, 0, false},
    {"lrp", kOpLrp, 3, 0, false},     {"dp3", kOpDp3, 2, 0, false},    {"dp4", kOpDp4, 2, 2, false},
    {"cnd", kOpCnd, 3, 0, false},     {"cmp", kOpCmp, 3, 2, false},    {"def", kOpDef, 0, 0, false},
    {"tex", kOpTex, 0, 0, true},      {"texld", kOpTexld, 1, 4, true}, {"texcrd", kOpTexcrd, 1, 4, true},
    {"phase", kOpPhase, 0, 4, false},
};

// 0 to 3 for r, g, b, a (or x, y, z, w); -1 for anything else.
int ComponentIndex(char c)
{
    // Both spellings give the same index, so b and z are both 2, and a mask may mix them.
    static const char kColor[] = "rgba";
    static const char kVector[] = "xyzw";
    for (int i = 0; i < 4; ++i)
        if (c == kColor[i] || c == kVector[i])
            return i;
    return -1;
}

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    // The character functions are undefined for negative values, which a plain char can hold,
    // hence the casts here and below.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    // Returns at least one part and keeps empty ones, so `r0,,r1` gives three operands and the
    // empty one fails later as a bad register.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

class CAssembler
{
public:
    bool Run(const char* text, size_t length, std::vector<DWORD>* tokens, std::string* messages);

private:
    void Fail(const std::string& message);
    bool ParseVersion(const std::string& line);
    void ParseStatement(std::string line);
    bool ParseRegister(const std::string& text, const char* role, DWORD* type, DWORD* number);
    bool ParseDestination(const std::string& text, DWORD* token, DWORD* type);
    bool ParseSource(const std::string& text, bool textureSource, DWORD* token, DWORD* type);
    bool RegisterAllowed(DWORD type, DWORD number);
    void Emit(DWORD instruction, const std::vector<DWORD>& operands);

    int m_nLine = 0;
    // The last digit of the version. It sets the register limits, masks and modifiers that are
    // accepted, so nothing else can be parsed before it is known.
    DWORD m_nMinor = 0;
    bool m_bVersion = false;
    bool m_bArithmetic = false; // an arithmetic instruction came in this phase
    // Set by `phase`; from then on texld may read temporary registers.
    bool m_bPhase = false;
    // Whether the next statement may start with '+': the previous one was an arithmetic
    // instruction that was not itself joined to another.
    bool m_bLastArithmetic = false;
    // Begins with the version token; the end token is added only on success.
    std::vector<DWORD> m_listTokens;
    std::string m_szMessages;
};

// Any message makes the whole run fail, but parsing goes on so that later errors are reported too.
void CAssembler::Fail(const std::string& message)
{
    m_szMessages += "(line " + std::to_string(m_nLine) + "): error: " + message + "\n";
}

bool CAssembler::Run(const char* text, size_t length, std::vector<DWORD>* tokens, std::string* messages)
{
    // The length decides where the text ends, so it need not be null-terminated.
    const std::string source(text, length);
    size_t start = 0;
    // The comparison includes the end so that an empty text still counts as one line. After the
    // last line start is size + 1, which stops the loop.
    while (start <= source.size())
    {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        // Blank and comment lines count too, so messages match the line numbers an editor shows.
        ++m_nLine;
        std::string line = source.substr(start, end - start);
        const size_t semicolon = line.find(';');
        const size_t slashes = line.find("//");
        // A marker that is not found is npos, the largest value, so min picks the earlier marker
        // or else keeps the whole line.
        line = Trim(line.substr(0, std::min(semicolon, slashes)));
        start = end + 1;
        if (line.empty())
            continue;
        // Without a valid version the other checks have no limits to go by, so a bad one ends the
        // run.
        if (!m_bVersion)
        {
            if (!ParseVersion(Lower(line)))
                break;
            continue;
        }
        ParseStatement(line);
    }
    if (!m_bVersion && m_szMessages.empty())
    {
        m_nLine = std::max(m_nLine, 1);
        Fail("missing version line (ps.1.0 to ps.1.4)");
    }
    // The end token is still to come, so a list that already holds the maximum would be one too
    // long.
    if (m_szMessages.empty() && m_listTokens.size() >= kMaxShaderTokens)
        Fail("shader is longer than " + std::to_string(kMaxShaderTokens) + " tokens");
    // The caller's token list is left untouched on failure.
    if (!m_szMessages.empty())
    {
        *messages = m_szMessages;
        return false;
    }
    m_listTokens.push_back(kShaderEnd);
    *tokens = m_listTokens;
    return true;
}

bool CAssembler::ParseVersion(const std::string& line)
{
    // Exactly six characters, so anything after the digit is refused. Run passes the line in lower
    // case, which makes `PS.1.4` valid.
    if (line.size() == 6 && line.compare(0, 5, "ps.1.") == 0 && line[5] >= '0' && line[5] <= '4')
    {
        m_nMinor = static_cast<DWORD>(line[5] - '0');
        m_bVersion = true;
        m_listTokens.push_back(ShaderVersionToken(1, m_nMinor));
        return true;
    }
    Fail("expected a version line ps.1.0 to ps.1.4, found '" + line + "'");
    return false;
}

bool CAssembler::ParseRegister(const std::string& text, const char* role, DWORD* type, DWORD* number)
{
    // One letter and one or two digits. `c10` is well formed and gets past this, then
    // RegisterAllowed turns it down with a clearer message.
    bool wellFormed = text.size() >= 2 && text.size() <= 3;
    for (size_t i = 1; i < text.size(); ++i)
        wellFormed = wellFormed && std::isdigit(static_cast<unsigned char>(text[i]));
    if (!wellFormed)
    {
        Fail(std::string("bad ") + role + " register '" + text + "'");
        return false;
    }
    switch (text[0])
    {
    case 'r':
        *type = kRegTemp;
        break;
    case 'v':
        *type = kRegInput;
        break;
    case 'c':
        *type = kRegConst;
        break;
    case 't':
        *type = kRegTexture;
        break;
    default:
        Fail(std::string("bad ") + role + " register '" + text + "'");
        return false;
    }
    *number = static_cast<DWORD>(std::atoi(text.c_str() + 1));
    if (!RegisterAllowed(*type, *number))
    {
        Fail("register '" + text + "' does not exist in ps.1." + std::to_string(m_nMinor));
        return false;
    }
    return true;
}

bool CAssembler::RegisterAllowed(DWORD type, DWORD number)
{
    // ps.1.4 has six temporary and six texture registers where earlier versions have two and four;
    // the inputs and constants are the same.
    const bool v14 = m_nMinor == 4;
    switch (type)
    {
    case kRegTemp:
        return number < (v14 ? 6u : 2u);
    case kRegInput:
        return number < 2;
    case kRegConst:
        return number < 8;
    case kRegTexture:
        return number < (v14 ? 6u : 4u);
    }
    return false;
}

bool CAssembler::ParseDestination(const std::string& raw, DWORD* token, DWORD* type)
{
    const std::string text = Lower(raw);
    const size_t dot = text.find('.');
    DWORD number = 0;
    // The type goes back to the caller, which decides whether that kind of register may be
    // written. Without a dot substr takes the whole text.
    if (!ParseRegister(text.substr(0, dot), "destination", type, &number))
        return false;
    // No mask means all four components.
    DWORD mask = 0xF;
    if (dot != std::string::npos)
    {
        const std::string letters = text.substr(dot + 1);
        mask = 0;
        int last = -1;
        for (char c : letters)
        {
            const int index = ComponentIndex(c);
            // One test finds three errors, since unknown letters give -1: bad letters, repeated
            // ones and wrong order. `.ga` passes as 1 then 3 and gives mask 0xA; `.ag` fails
            // because 1 is not above 3.
            if (index <= last)
            {
                Fail("bad write mask '." + letters + "'");
                return false;
            }
            last = index;
            mask |= 1u << index;
        }
        // Reached by a dot with nothing behind it, as in `r0.`.
        if (mask == 0)
        {
            Fail("empty write mask");
            return false;
        }
        if (m_nMinor < 4 && mask != 0x7 && mask != 0x8 && mask != 0xF)
        {
            Fail("write mask '." + letters + "' needs ps.1.4 (use .rgb, .a or .rgba)");
            return false;
        }
    }
    *token = kOperandFlag | (*type << kOperandTypeShift) | (mask << kOperandMaskShift) | number;
    return true;
}

bool CAssembler::ParseSource(const std::string& raw, bool textureSource, DWORD* token, DWORD* type)
{
    // The text is peeled from the outside in: sign, `1-`, swizzle, suffix, register. `-r0_bx2.a`
    // leaves negate set, swizzle `a`, suffix `bx2` and register `r0`.
    std::string text = Lower(raw);
    bool negate = false, complement = false;
    if (!text.empty() && text[0] == '-')
    {
        negate = true;
        text = Trim(text.substr(1));
    }
    if (text.size() > 2 && text[0] == '1' && text[1] == '-')
    {
        complement = true;
        text = Trim(text.substr(2));
    }
    std::string swizzleText;
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
    {
        swizzleText = text.substr(dot + 1);
        text = text.substr(0, dot);
    }
    // The token has one modifier field, so a sign and a suffix must merge into a combined code,
    // and pairs without such a code are errors.
    DWORD modifier = kModNone;
    const size_t underscore = text.find('_');
    if (underscore != std::string::npos)
    {
        const std::string suffix = text.substr(underscore + 1);
        text = text.substr(0, underscore);
        if (suffix == "bias")
            modifier = negate ? kModNegateBias : kModBias;
        else if (suffix == "bx2")
            modifier = negate ? kModNegateSignedScale : kModSignedScale;
        else if (suffix == "x2" && m_nMinor == 4)
            modifier = negate ? kModNegateX2 : kModX2;
        else
        {
            Fail("unknown source modifier '_" + suffix + "'");
            return false;
        }
        if (complement)
        {
            Fail("'1-' cannot be combined with '_" + suffix + "'");
            return false;
        }
    }
    else if (complement)
    {
        if (negate)
        {
            Fail("'-' cannot be combined with '1-'");
            return false;
        }
        modifier = kModComplement;
    }
    else if (negate)
        modifier = kModNegate;

    DWORD number = 0;
    if (!ParseRegister(text, "source", type, &number))
        return false;
    DWORD swizzle = kSwizzleIdentity;
    if (!swizzleText.empty())
    {
        static const char* const kTextureSwizzles[] = {"xyz", "xyw", "rgb", "rga", "xy", "rg"};
        bool textureSwizzle = false;
        for (const char* allowed : kTextureSwizzles)
            textureSwizzle = textureSwizzle || swizzleText == allowed;
        int component = -1;
        // A single letter repeats one component. The index fills four 2-bit fields through the
        // factor 0x55, so a, index 3, becomes 0xFF and b becomes 0xAA. Before ps.1.4 only those
        // two are accepted.
        if (swizzleText.size() == 1)
        {
            component = ComponentIndex(swizzleText[0]);
        }
        if (textureSource && textureSwizzle)
            swizzle = kSwizzleIdentity;
        else if (swizzleText == "rgba" || swizzleText == "xyzw")
            swizzle = kSwizzleIdentity;
        else if (component >= 0 && (m_nMinor == 4 || component >= 2))
            swizzle = static_cast<DWORD>(component * 0x55);
        else
        {
            Fail("source swizzle '." + swizzleText + "' is not allowed here");
            return false;
        }
    }
    *token = kOperandFlag | (*type << kOperandTypeShift) | (modifier << kOperandModifierShift) |
             (swizzle << kOperandSwizzleShift) | number;
    return true;
}

// The operand count goes into the instruction token. ParseStatement calls this last, after all its
// checks, so a rejected statement leaves no partial tokens behind.
void CAssembler::Emit(DWORD instruction, const std::vector<DWORD>& operands)
{
    m_listTokens.push_back(instruction | (static_cast<DWORD>(operands.size()) << kInstructionLengthShift));
    m_listTokens.insert(m_listTokens.end(), operands.begin(), operands.end());
}

void CAssembler::ParseStatement(std::string line)
{
    bool coissue = false;
    // Run drops empty lines, so there is a first character to read. A lone '+' leaves an empty
    // name and is reported as an unknown instruction.
    if (line[0] == '+')
    {
        coissue = true;
        line = Trim(line.substr(1));
    }
    size_t space = 0;
    while (space < line.size() && !std::isspace(static_cast<unsigned char>(line[space])))
        ++space;
    const std::string mnemonic = Lower(line.substr(0, space));
    const std::string rest = Trim(line.substr(space));
    // The first part is the instruction and the rest are modifiers: `mad_x2_sat` gives `mad`, `x2`
    // and `sat`.
    const std::vector<std::string> parts = Split(mnemonic, '_');

    const COpInfo* info = nullptr;
    for (const COpInfo& entry : kOps)
        if (parts[0] == entry.m_szName)
            info = &entry;
    if (info == nullptr)
    {
        Fail("unknown or unsupported instruction '" + parts[0] + "'");
        return;
    }
    if (info->m_nMinMinor > m_nMinor)
    {
        Fail("'" + parts[0] + "' needs ps.1." + std::to_string(info->m_nMinMinor) + " or later");
        return;
    }
    // The table stores only a lowest version, so the one instruction that ps.1.4 no longer has is
    // refused here.
    if (m_nMinor == 4 && info->m_eOp == kOpTex)
    {
        Fail("'tex' does not exist in ps.1.4 (use texld)");
        return;
    }

    DWORD instruction = info->m_eOp;
    for (size_t i = 1; i < parts.size(); ++i)
    {
        // The position of each name is its shift code, so the order must follow the kShift
        // constants. Entry 0 means no shift and is never matched; x8, d4 and d8 need ps.1.4.
        static const char* const kShifts[] = {"", "x2", "x4", "x8", "d2", "d4", "d8"};
        DWORD shift = 0;
        for (DWORD s = 1; s < kShiftCount; ++s)
            if (parts[i] == kShifts[s])
                shift = s;
        if (parts[i] == "sat")
            instruction |= kInstructionSaturate;
        else if (shift != 0 && (m_nMinor == 4 || shift == kShiftX2 || shift == kShiftX4 || shift == kShiftD2))
            instruction |= shift << kInstructionShiftShift;
        else
        {
            Fail("unknown instruction modifier '_" + parts[i] + "'");
            return;
        }
        if (info->m_bTexture || info->m_eOp == kOpDef || info->m_eOp == kOpPhase || info->m_eOp == kOpNop)
        {
            Fail("'" + parts[0] + "' takes no modifiers");
            return;
        }
    }
    if (coissue)
    {
        if (info->m_bTexture || info->m_eOp == kOpDef || info->m_eOp == kOpPhase || !m_bLastArithmetic)
        {
            Fail("'+' must join two arithmetic instructions");
            return;
        }
        instruction |= kInstructionCoissue;
    }

    // Split would turn an empty text into one empty operand, so that case is handled apart.
    const std::vector<std::string> operands = rest.empty() ? std::vector<std::string>{} : Split(rest, ',');
    // Cleared only after the '+' check has read it. It is set again just for a valid arithmetic
    // instruction, so a `def`, a `nop` or a failed statement in between breaks the pairing.
    m_bLastArithmetic = false;
    switch (info->m_eOp)
    {
    case kOpPhase:
        if (!operands.empty() || m_bPhase)
        {
            Fail(m_bPhase ? "only one 'phase' is allowed" : "'phase' takes no operands");
            return;
        }
        m_bPhase = true;
        // A new phase may begin with texture instructions again.
        m_bArithmetic = false;
        Emit(instruction, {});
        return;
    case kOpNop:
        if (!operands.empty())
        {
            Fail("'nop' takes no operands");
            return;
        }
        Emit(instruction, {});
        return;
    case kOpDef:
    {
        DWORD token = 0, type = 0;
        if (operands.size() != 5)
        {
            Fail("'def' takes a constant register and four numbers");
            return;
        }
        if (!ParseDestination(operands[0], &token, &type))
            return;
        // ParseDestination has already checked the register number; a partial mask is refused
        // because four values always follow.
        if (type != kRegConst || ((token >> kOperandMaskShift) & 0xF) != 0xF)
        {
            Fail("'def' defines a whole constant register c#");
            return;
        }
        std::vector<DWORD> list = {token};
        for (int i = 1; i < 5; ++i)
        {
            char* end = nullptr;
            const float value = std::strtof(operands[i].c_str(), &end);
            // The number must use up the whole operand, so `1.0f` fails at the f. An empty operand
            // would also end at a null, which is why it is tested separately.
            if (operands[i].empty() || end == nullptr || *end != '\0')
            {
                Fail("'" + operands[i] + "' is not a number");
                return;
            }
            list.push_back(FloatBits(value));
        }
        Emit(instruction, list);
        return;
    }
    default:
        break;
    }

    // The flag is per phase, so in ps.1.4 texture instructions are allowed both at the start and
    // right after `phase`.
    if (info->m_bTexture && m_bArithmetic)
    {
        Fail("texture instructions must come before arithmetic instructions");
        return;
    }
    // One destination plus the sources, so `mad` takes 4; `tex` has a destination only.
    const size_t expected = static_cast<size_t>(info->m_eOp == kOpTex ? 1 : info->m_nSources + 1);
    if (operands.size() != expected)
    {
        Fail("'" + parts[0] + "' takes " + std::to_string(expected) + " operands");
        return;
    }
    std::vector<DWORD> list;
    DWORD token = 0, type = 0;
    if (!ParseDestination(operands[0], &token, &type))
        return;
    // What may be written depends on the kind: `tex` a whole t#, texld and texcrd an r#, and
    // arithmetic an r# or, before ps.1.4, also a t#.
    if (info->m_eOp == kOpTex)
    {
        if (type != kRegTexture || ((token >> kOperandMaskShift) & 0xF) != 0xF)
        {
            Fail("'tex' writes a whole texture register t#");
            return;
        }
    }
    else if (info->m_bTexture)
    {
        if (type != kRegTemp)
        {
            Fail("'" + parts[0] + "' writes a temporary register r#");
            return;
        }
    }
    else if (type != kRegTemp && !(type == kRegTexture && m_nMinor < 4))
    {
        Fail("destination must be a temporary register r#");
        return;
    }
    list.push_back(token);
    for (size_t i = 1; i < operands.size(); ++i)
    {
        DWORD source = 0, sourceType = 0;
        if (!ParseSource(operands[i], info->m_bTexture, &source, &sourceType))
            return;
        if (info->m_bTexture)
        {
            // A texld after `phase` may take its coordinates from an r# computed in the first
            // phase; texcrd may not. Neither accepts a source modifier.
            const bool fromTemp = sourceType == kRegTemp && info->m_eOp == kOpTexld && m_bPhase;
            if (!(sourceType == kRegTexture || fromTemp) ||
                ((source >> kOperandModifierShift) & 0xF) != kModNone)
            {
                Fail("'" + parts[0] + "' reads a texture coordinate register t#" +
                     std::string(info->m_eOp == kOpTexld ? " (or r# after phase)" : ""));
                return;
            }
        }
        else if (sourceType == kRegTexture && m_nMinor == 4)
        {
            Fail("in ps.1.4 texture coordinates are read with texcrd or texld");
            return;
        }
        list.push_back(source);
    }
    if (!info->m_bTexture)
    {
        m_bArithmetic = true;
        // A joined instruction does not allow another '+', so a group holds two at most: after
        // `mul` and `+mov`, a further `+add` is refused.
        m_bLastArithmetic = !coissue;
    }
    Emit(instruction, list);
}
} // namespace

bool AssemblePixelShader(const char* text, size_t length, std::vector<DWORD>* tokens, std::string* messages)
{
    // A fresh object for each call, since Run does not reset its state.
    CAssembler assembler;
    return assembler.Run(text, length, tokens, messages);
}
