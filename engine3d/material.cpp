/*
 * Fills in a default material and keeps a 32-bit flag word in the bits of the fourth diffuse
 * float, whose default of 0.0f reads back as flags 0.
 */
#include "engine3d/object.h"

#include <cstring>

void SetDefaultMaterial(C3DMaterial* material)
{
    static const C3DMaterial DEFAULT_MATERIAL = {{1.0f, 1.0f, 1.0f, 0.0f},
                                                 {1.0f, 1.0f, 1.0f, 1.0f},
                                                 {0.0f, 0.0f, 0.0f, 1.0f},
                                                 {0.0f, 0.0f, 0.0f, 1.0f},
                                                 20.0f};
    std::memcpy(material, &DEFAULT_MATERIAL, sizeof(C3DMaterial));
}

uint32_t GetMaterialFlags(const C3DMaterial& material)
{
    uint32_t flags;
    std::memcpy(&flags, &material.m_afDiffuse[3], sizeof(flags));
    return flags;
}

void SetMaterialFlags(C3DMaterial* material, uint32_t flags)
{
    // Copies the bits; an assignment would convert the number, turning flag 1 into 1.0f, which
    // reads back as 0x3F800000.
    std::memcpy(&material->m_afDiffuse[3], &flags, sizeof(flags));
}
