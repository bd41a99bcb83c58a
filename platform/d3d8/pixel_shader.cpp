/*
 * Translates pixel shader tokens of versions 1.0 to 1.4 into GLSL statements in two passes. The
 * first checks the whole stream, turns constant definitions into text and queues the other
 * instructions that have an effect. The second walks the queue in groups of co-issued
 * instructions, forming each expression and then storing the results. The second pass trusts the
 * operand counts and register numbers that the first one checked, so it must not run on tokens
 * that were refused. The masks of used stages fill up while expressions are formed, and are
 * complete only after the last group.
 */
#include "platform/d3d8/pixel_shader.h"

#include "platform/d3d8/shader_tokens.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Tokens after the instruction token, by operation.
const int kOperandCounts[kOpCount] = {0, 2, 3, 3, 3, 4, 4, 3, 3, 4, 4, 5, 1, 2, 2, 0};

// The operands point into the caller's token array and are not copied, so that array must outlive
// the translation.
struct CInstruction
{
    DWORD m_nToken;
    const DWORD* m_pOperands;
    DWORD Op() const { return m_nToken & kInstructionOpMask; }
    bool Coissue() const { return (m_nToken & kInstructionCoissue) != 0; }
};

// Serves a single shader: the queue, the definitions and the masks only grow and are not reset
// between runs.
class CTranslator
{
public:
    bool Run(const DWORD* tokens, CPixelShaderCode* code);

private:
    bool Decode(const DWORD* tokens);
    bool ValidOperand(DWORD token, bool destination) const;
    std::string Register(DWORD token) const;
    std::string Source(DWORD token) const;
    std::string Coordinates(DWORD stage) const;
    std::string Result(const CInstruction& instruction);
    std::string Write(const CInstruction& instruction, const std::string& value) const;

    DWORD m_nMinor = 0;
    std::vector<CInstruction> m_listInstructions;
    std::string m_szDefs;
    uint32_t m_nSampleMask = 0;
    uint32_t m_nCoordMask = 0;
};

// Checks one operand token against the version already read, so m_nMinor must be set first.
// Register numbers become indices of the GLSL arrays r[6], t[6] and c[8], and these limits keep
// them inside.
bool CTranslator::ValidOperand(DWORD token, bool destination) const
{
    if ((token & kOperandFlag) == 0)
        return false;
    const DWORD type = (token >> kOperandTypeShift) & 7;
    const DWORD number = token & kOperandNumberMask;
    const bool v14 = m_nMinor == 4;
    // The first row is for versions before 1.4, the second for 1.4, with a column for each
    // register type. Version 1.4 raises the first and last types to six registers.
    static const DWORD kLimits[2][kRegCount] = {{2, 2, 8, 4}, {6, 2, 8, 6}};
    if (type >= kRegCount || number >= kLimits[v14 ? 1 : 0][type] || (token & 0x0000FF00u) != 0)
        return false;
    // A destination must write at least one component. Scale and saturation are read from the
    // instruction token, so bits 20 to 27 must be clear here.
    if (destination)
        return ((token >> kOperandMaskShift) & 0xF) != 0 && ((token >> 20) & 0xFF) == 0;
    return ((token >> kOperandModifierShift) & 0xF) < kModCount;
}

// Succeeds only on reaching the end token within kMaxShaderTokens. On failure the members may be
// partly filled, so the translator is of no further use.
bool CTranslator::Decode(const DWORD* tokens)
{
    // The low byte is the minor version: 1.0 to 1.4 pass, 1.5 does not.
    if ((tokens[0] & 0xFFFFFF00u) != ShaderVersionToken(1, 0) || (tokens[0] & 0xFF) > 4)
        return false;
    m_nMinor = tokens[0] & 0xFF;
    DWORD at = 1;
    while (at < kMaxShaderTokens)
    {
        const DWORD token = tokens[at];
        if (token == kShaderEnd)
            return true;
        const DWORD op = token & kInstructionOpMask;
        // Operand tokens carry kOperandFlag and instruction tokens do not, so a stream that is out
        // of step is refused here. The shift is checked because Run uses it as an array index.
        if ((token & kOperandFlag) != 0 || op >= kOpCount ||
            ((token >> kInstructionShiftShift) & 0xF) >= kShiftCount)
            return false;
        const DWORD length = (token >> kInstructionLengthShift) & 0xF;
        // The length must match exactly, since Result later reads operands without checking: a mad
        // needs 4, its destination and three sources. The second test keeps the operands and the
        // token after them within the bound.
        if (length != static_cast<DWORD>(kOperandCounts[op]) || at + length >= kMaxShaderTokens)
            return false;
        const DWORD* operands = tokens + at + 1;
        const DWORD checked = op == kOpDef ? 1 : length; // def's numbers are plain floats
        for (DWORD i = 0; i < checked; ++i)
            if (!ValidOperand(operands[i], i == 0))
                return false;
        const DWORD destinationType = length > 0 ? (operands[0] >> kOperandTypeShift) & 7 : 0;
        if (op == kOpDef && destinationType != kRegConst)
            return false;
        if ((op == kOpTex && destinationType != kRegTexture) ||
            ((op == kOpTexld || op == kOpTexcrd) && destinationType != kRegTemp))
            return false;
        // Only def may name a constant as its destination, and the input colours cannot be written
        // at all.
        if (op != kOpDef && length > 0 && destinationType != kRegTemp && destinationType != kRegTexture)
            return false;
        if (op == kOpDef)
        {
            float value[4];
            // The tokens hold the bit patterns of floats, so they are copied, not converted.
            std::memcpy(value, operands + 1, sizeof value);
            // Constants hold -1 to 1; NaN reads as 0.
            for (float& v : value)
                v = v >= -1.0f ? (v <= 1.0f ? v : 1.0f) : (v < -1.0f ? -1.0f : 0.0f);
            char line[160];
            // Nine significant digits are enough to give back the same float. A line looks like
            // "c[3] = vec4(1, 0.5, 0, -1);".
            std::snprintf(line, sizeof line, "    c[%u] = vec4(%.9g, %.9g, %.9g, %.9g);\n",
                          operands[0] & kOperandNumberMask, value[0], value[1], value[2], value[3]);
            m_szDefs += line;
        }
        else if (op != kOpNop && op != kOpPhase)
            m_listInstructions.push_back(CInstruction{token, operands});
        at += 1 + length;
    }
    return false;
}

// The default case names the texture registers. That holds because ValidOperand has already
// refused types outside the four.
std::string CTranslator::Register(DWORD token) const
{
    const DWORD number = token & kOperandNumberMask;
    switch ((token >> kOperandTypeShift) & 7)
    {
    case kRegTemp:
        return "r[" + std::to_string(number) + "]";
    case kRegInput:
        return number == 0 ? "vDiffuse" : "vSpecular";
    case kRegConst:
        return "c[" + std::to_string(number) + "]";
    default:
        return "t[" + std::to_string(number) + "]";
    }
}

// Applies the swizzle first and the modifier around it. The parentheses let callers join the text
// with any operator: r1 with its alpha replicated and a bias becomes "(r[1].wwww - 0.5)".
std::string CTranslator::Source(DWORD token) const
{
    std::string value = Register(token);
    const DWORD swizzle = (token >> kOperandSwizzleShift) & 0xFF;
    if (swizzle != kSwizzleIdentity)
    {
        value += '.';
        // Each component takes two bits, the lowest pair for x: 0xFF gives "wwww", 0xE4 would give
        // "xyzw".
        for (int i = 0; i < 4; ++i)
            value += "xyzw"[(swizzle >> (2 * i)) & 3];
    }
    switch ((token >> kOperandModifierShift) & 0xF)
    {
    case kModNegate:
        return "(-" + value + ")";
    case kModBias:
        return "(" + value + " - 0.5)";
    case kModNegateBias:
        return "(0.5 - " + value + ")";
    case kModSignedScale:
        return "(2.0 * " + value + " - 1.0)";
    case kModNegateSignedScale:
        return "(1.0 - 2.0 * " + value + ")";
    case kModComplement:
        return "(1.0 - " + value + ")";
    case kModX2:
        return "(2.0 * " + value + ")";
    case kModNegateX2:
        return "(-2.0 * " + value + ")";
    default:
        return value;
    }
}

std::string CTranslator::Coordinates(DWORD stage) const
{
    return "vTex" + std::to_string(stage);
}

// Returns a four-component expression without scale, saturation or write mask, which Run and Write
// add. It also records the stages used, so it must be called for each queued instruction.
std::string CTranslator::Result(const CInstruction& instruction)
{
    const DWORD* o = instruction.m_pOperands;
    const DWORD destination = o[0] & kOperandNumberMask;
    switch (instruction.Op())
    {
    case kOpTex:
        // The destination number selects both the stage and its coordinates: t2 samples stage 2 at
        // vTex2.
        m_nSampleMask |= 1u << destination;
        m_nCoordMask |= 1u << destination;
        return "psSample" + std::to_string(destination) + "(" + Coordinates(destination) + ".xy)";
    case kOpTexld:
    {
        m_nSampleMask |= 1u << destination;
        std::string coordinates;
        // The stage comes from the destination, the coordinates from the source: r0 from t1
        // samples stage 0 at vTex1. A coordinate computed in a temporary reads no stage
        // coordinates, so it sets no bit in that mask.
        if (((o[1] >> kOperandTypeShift) & 7) == kRegTexture)
        {
            m_nCoordMask |= 1u << (o[1] & kOperandNumberMask);
            coordinates = Coordinates(o[1] & kOperandNumberMask);
        }
        else
            coordinates = Register(o[1]);
        return "psSample" + std::to_string(destination) + "(" + coordinates + ".xy)";
    }
    case kOpTexcrd:
        m_nCoordMask |= 1u << (o[1] & kOperandNumberMask);
        return "vec4(" + Coordinates(o[1] & kOperandNumberMask) + ".xyz, 1.0)";
    case kOpMov:
        return Source(o[1]);
    case kOpAdd:
        return Source(o[1]) + " + " + Source(o[2]);
    case kOpSub:
        return Source(o[1]) + " - " + Source(o[2]);
    case kOpMul:
        return Source(o[1]) + " * " + Source(o[2]);
    case kOpMad:
        return Source(o[1]) + " * " + Source(o[2]) + " + " + Source(o[3]);
    case kOpLrp:
        // The token order is weight, first, second, while mix takes the weight last and returns
        // its first argument at weight 0, hence the reversed operands. Weight 0.25 between 1 and 0
        // gives 0.25.
        return "mix(" + Source(o[3]) + ", " + Source(o[2]) + ", " + Source(o[1]) + ")";
    case kOpDp3:
        // The scalar is spread over all four components, so any write mask finds it.
        return "vec4(dot((" + Source(o[1]) + ").xyz, (" + Source(o[2]) + ").xyz))";
    case kOpDp4:
        return "vec4(dot(" + Source(o[1]) + ", " + Source(o[2]) + "))";
    case kOpCnd:
    {
        // Before ps.1.4 the condition is one value: the alpha of its source.
        const std::string condition =
            m_nMinor < 4 ? "vec4((" + Source(o[1]) + ").w)" : "(" + Source(o[1]) + ")";
        // The comparison becomes 0 or 1 in each component, and mix then selects instead of
        // blending. Exactly 0.5 is not greater, so it takes the third source.
        return "mix(" + Source(o[3]) + ", " + Source(o[2]) + ", vec4(greaterThan(" + condition +
               ", vec4(0.5))))";
    }
    case kOpCmp:
        // Here zero counts as true and takes the second source.
        return "mix(" + Source(o[3]) + ", " + Source(o[2]) + ", vec4(greaterThanEqual(" + Source(o[1]) +
               ", vec4(0.0))))";
    default:
        return "vec4(0.0)";
    }
}

// The same components stand on both sides, so each keeps its place: mask 7 gives "r[0].xyz =
// res3.xyz;".
std::string CTranslator::Write(const CInstruction& instruction, const std::string& value) const
{
    const DWORD mask = (instruction.m_pOperands[0] >> kOperandMaskShift) & 0xF;
    const std::string target = Register(instruction.m_pOperands[0]);
    if (mask == 0xF)
        return "    " + target + " = " + value + ";\n";
    std::string components;
    for (int i = 0; i < 4; ++i)
        if ((mask & (1u << i)) != 0)
            components += "xyzw"[i];
    return "    " + target + "." + components + " = " + value + "." + components + ";\n";
}

// Fills the code only on success and leaves m_nSerial to the caller.
bool CTranslator::Run(const DWORD* tokens, CPixelShaderCode* code)
{
    if (!Decode(tokens))
        return false;
    // Indexed by the shift field of the instruction: 1 to 3 multiply, 4 to 6 divide.
    static const char* const kShift[kShiftCount] = {"",       " * 2.0",  " * 4.0",  " * 8.0",
                                                    " * 0.5", " * 0.25", " * 0.125"};
    // Registers start at zero, so reading one before it is written gives a defined value.
    std::string body = "    vec4 r[6];\n    vec4 t[6];\n    vec4 c[8];\n"
                       "    for (int i = 0; i < 6; ++i) { r[i] = vec4(0.0); t[i] = vec4(0.0); }\n"
                       "    for (int i = 0; i < 8; ++i) c[i] = clamp(uPsConst[i], -1.0, 1.0);\n";
    // Definitions come after the copy of uPsConst, so a def overrides the constant that the
    // application set.
    body += m_szDefs;
    // An instruction and those co-issued with it read their sources before
    // any of them writes.
    for (size_t first = 0; first < m_listInstructions.size();)
    {
        // The first instruction opens a group whatever its own flag says. In a pair that writes
        // r0.xyz and then r0.w from r0, the second still reads the old r0.
        size_t last = first + 1;
        while (last < m_listInstructions.size() && m_listInstructions[last].Coissue())
            ++last;
        for (size_t i = first; i < last; ++i)
        {
            const CInstruction& instruction = m_listInstructions[i];
            const DWORD shift = (instruction.m_nToken >> kInstructionShiftShift) & 0xF;
            // Without the parentheses "a + b" with a scale of 2 would double only b. Saturation
            // comes after the scale, so 0.75 doubled ends as 1.0.
            std::string value = "(" + Result(instruction) + ")" + kShift[shift];
            if ((instruction.m_nToken & kInstructionSaturate) != 0)
                value = "clamp(" + value + ", 0.0, 1.0)";
            // The name uses the index in the whole queue, so no two temporaries in the body clash.
            body += "    vec4 res" + std::to_string(i) + " = clamp(" + value + ", -8.0, 8.0);\n";
        }
        for (size_t i = first; i < last; ++i)
            body += Write(m_listInstructions[i], "res" + std::to_string(i));
        first = last;
    }
    // The colour is whatever r0 holds at the end; a shader that never writes it yields zero.
    body += "    vec4 psResult = clamp(r[0], 0.0, 1.0);\n";
    code->m_szBody = body;
    code->m_nSampleMask = m_nSampleMask;
    code->m_nCoordMask = m_nCoordMask;
    return true;
}
} // namespace

bool TranslatePixelShader(const DWORD* tokens, CPixelShaderCode* code)
{
    if (tokens == nullptr || code == nullptr)
        return false;
    // A new translator for each call keeps masks and definitions of an earlier shader out of this
    // one.
    CTranslator translator;
    return translator.Run(tokens, code);
}
