/*
 * Keeps a shader's name and answers the remaining calls with fixed results, compiling nothing. The
 * three loading methods differ in the name they keep, and a null argument leaves the old one. The
 * object owns the name as a new[] array, so replacements go through ReplaceName.
 */
#include "engine3d/shader.h"

#include "core/text.h"
#include "engine3d/resource_name.h"

C3DShader::C3DShader(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nValue1(0), m_nValue2(0), m_szName(nullptr)
{
}

C3DShader::~C3DShader()
{
    delete[] m_szName;
}

ResultCode C3DShader::Load()
{
    return RESULT_OK;
}

ResultCode C3DShader::Release()
{
    delete[] m_szName;
    // Null here keeps the destructor or a second Release from freeing the name twice.
    m_szName = nullptr;
    return RESULT_OK;
}

void C3DShader::Reserved3() {}

void C3DShader::CaptureToTexture(C3DTexture*, uint32_t) {}

ResultCode C3DShader::Begin()
{
    return RESULT_OK;
}

ResultCode C3DShader::End()
{
    return RESULT_OK;
}

ResultCode C3DShader::MakeFromAddress(const void*, uint32_t, const WCHAR* name)
{
    if (name != nullptr)
        ReplaceName(&m_szName, GetFileName(name));
    return RESULT_OK;
}

ResultCode C3DShader::LoadFromPacker(PackerRecord* record)
{
    if (record != nullptr)
        ReplaceName(&m_szName, record->m_szEntryName);
    return RESULT_OK;
}

ResultCode C3DShader::LoadFromFile(const WCHAR* path)
{
    if (path != nullptr)
        ReplaceName(&m_szName, ResourceRelativeName(m_pPrivate, path));
    return RESULT_OK;
}

ResultCode C3DShader::Reserved10(uint32_t)
{
    return RESULT_FAIL;
}
