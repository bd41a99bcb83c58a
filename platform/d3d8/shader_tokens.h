#pragma once
// The tokens of an assembled pixel shader: a version token, instructions
// (each an instruction token and its operand tokens) and an end token.
#include "platform/win32/win32_types.h"

constexpr DWORD kShaderEnd = 0x0000FFFFu;
constexpr DWORD kShaderVersionBase = 0xFFFF0000u;
// Longest token stream that CreatePixelShader reads.
constexpr DWORD kMaxShaderTokens = 4096;

enum EShaderOp : DWORD
{
    kOpNop = 0,
    kOpMov,
    kOpAdd,
    kOpSub,
    kOpMul,
    kOpMad,
    kOpLrp,
    kOpDp3,
    kOpDp4,
    kOpCnd,
    kOpCmp,
    kOpDef,    // destination c#, then four float tokens
    kOpTex,    // destination t#: stage # at coordinates #
    kOpTexld,  // destination r#: stage # at the source
    kOpTexcrd, // destination r#: the coordinates of the source t#
    kOpPhase,
    kOpCount
};

// Instruction token: operation, result shift, saturation, co-issue flag and
// the number of tokens that follow.
constexpr DWORD kInstructionOpMask = 0xFF;
constexpr DWORD kInstructionShiftShift = 8; // 4 bits, EShaderShift
constexpr DWORD kInstructionSaturate = 1u << 12;
constexpr DWORD kInstructionCoissue = 1u << 13;
constexpr DWORD kInstructionLengthShift = 16; // 4 bits

enum EShaderShift : DWORD
{
    kShiftNone = 0,
    kShiftX2,
    kShiftX4,
    kShiftX8,
    kShiftD2,
    kShiftD4,
    kShiftD8,
    kShiftCount
};

// Operand tokens (bit 31 set): register type, number, and for a destination
// its write mask (bits 16-19: r, g, b, a), for a source its swizzle (bits
// 16-23: two bits a component) and modifier (bits 24-27).
constexpr DWORD kOperandFlag = 0x80000000u;
constexpr DWORD kOperandTypeShift = 28; // 3 bits
constexpr DWORD kOperandNumberMask = 0xFF;
constexpr DWORD kOperandMaskShift = 16;
constexpr DWORD kOperandSwizzleShift = 16;
constexpr DWORD kOperandModifierShift = 24;
constexpr DWORD kSwizzleIdentity = 0xE4; // x y z w

enum EShaderRegister : DWORD
{
    kRegTemp = 0, // r#
    kRegInput,    // v#
    kRegConst,    // c#
    kRegTexture,  // t#
    kRegCount
};

enum EShaderModifier : DWORD
{
    kModNone = 0,
    kModNegate,
    kModBias,
    kModNegateBias,
    kModSignedScale, // _bx2
    kModNegateSignedScale,
    kModComplement,
    kModX2,
    kModNegateX2,
    kModCount
};

inline DWORD ShaderVersionToken(DWORD major, DWORD minor)
{
    return kShaderVersionBase | (major << 8) | minor;
}
