/*
 * Constructors only store the private block and starting values, orientation 1 and a null camera;
 * nothing is allocated.
 */
#include "core/world_3d_module.h"

C3DModuleCamera::C3DModuleCamera(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock), m_nOrientation(1) {}

C3DModuleCamera::~C3DModuleCamera() = default;

C3DModule::C3DModule(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock), m_p3DCamera(nullptr) {}

C3DModule::~C3DModule() = default;
