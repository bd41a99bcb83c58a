/*
 * Gives a scene element its neutral behaviour, which a derived element replaces operation by
 * operation: the stubs report plain success, leave pointer input unhandled or answer false.
 * Derived classes call these versions first and go on only when they succeed, as CManagedObject3D
 * does in Load and LoadFromRaw. LoadObjectFromPacker does the real work here, taking a model from
 * the main archive through a temporary file object into an engine object, with its texture names
 * localised on the way.
 */
#include "present/managed_object.h"

#include "core/stream.h"
#include "core/stubs.h"
#include "engine3d/object.h"
#include "engine3d/object_file.h"
#include "present/element_kind.h"

#include <new>

// An element starts hidden and of the plain kind; a derived constructor sets its own kind
// afterwards, in its body. The private block is only pointed to and may be null, so methods that
// use it test it first.
CManagedObject::CManagedObject(CWorldPrivate* privateBlock, uint16_t id)
    : m_pPrivate(privateBlock), m_bVisible(0), m_nRecordFlag(1), m_nId(id), m_nKind(ELEMENT_KIND_PLAIN),
      m_bSaveState(1)
{
}

ResultCode CManagedObject::Load()
{
    return StubReturnZero();
}

ResultCode CManagedObject::Release()
{
    return StubReturnZero();
}

void CManagedObject::Update()
{
    StubEmpty();
}

void CManagedObject::Render()
{
    StubEmpty();
}

ResultCode CManagedObject::OnPointerDown(float x, float y)
{
    return StubReturnNotHandledArg2(x, y);
}

ResultCode CManagedObject::OnPointerMove(float x, float y, const float* movement)
{
    return StubReturnNotHandledArg3(x, y, movement);
}

ResultCode CManagedObject::OnPointerUp(float x, float y)
{
    return StubReturnNotHandledArg2(x, y);
}

ResultCode CManagedObject::OnClick(float x, float y)
{
    return StubReturnNotHandledArg2(x, y);
}

ResultCode CManagedObject::Show()
{
    m_bVisible = 1;
    return RESULT_OK;
}

ResultCode CManagedObject::Hide()
{
    m_bVisible = 0;
    return RESULT_OK;
}

ResultCode CManagedObject::LoadObjectFromPacker(C3DObject* object, const WCHAR* entryName)
{
    // Tested before anything is allocated, so this exit has nothing to give back.
    if (object == nullptr || m_pPrivate == nullptr || m_pPrivate->m_pfnPackerFinder == nullptr)
        return RESULT_FAIL;
    C3DObjectFile* file = new (std::nothrow) C3DObjectFile(m_pPrivate);
    if (file == nullptr)
        return RESULT_FAIL;

    ResultCode result = RESULT_FAIL;
    const PackerFinder finder = m_pPrivate->m_pfnPackerFinder;
    // The finder and the read share the main packer, so the finder has to run first; when it
    // fails, the read is skipped.
    if (!Failed(finder(entryName, &m_pPrivate->m_MainPacker)) &&
        !Failed(file->LoadFromPacker(&m_pPrivate->m_MainPacker)))
    {
        // The names have to be swapped while they are still in the file, because LoadFromRaw below
        // builds the object from it. An object without the texture stage, such as one made with
        // the collision flags of CManagedObject3D, skips this.
        if ((object->GetRenderFlags() & RENDER_TEXTURE_STAGE0) != 0)
            LocalizeMaterialTextures(file);
        if (!Failed(object->LoadFromRaw(file, nullptr, finder, nullptr)))
            result = RESULT_OK;
    }
    // Success and failure both come through here, so the file object lives no longer than this
    // call.
    file->Release();
    delete file;
    return result;
}

ResultCode CManagedObject::SaveState(CStream* stream)
{
    return StubReturnZeroArg1(stream);
}

ResultCode CManagedObject::SaveSnapshot(CStream* stream)
{
    return StubReturnZeroArg1(stream);
}

ResultCode CManagedObject::LoadState(CStream* stream, uint32_t version)
{
    return StubReturnZeroArg2(stream, version);
}

ResultCode CManagedObject::LoadSnapshot(CStream* stream, uint32_t version)
{
    return StubReturnZeroArg2(stream, version);
}

ResultCode CManagedObject::LoadFromRaw(CStream* stream)
{
    // Takes exactly one byte, so a derived class that calls this first finds the stream at its own
    // fields.
    if (stream == nullptr || !stream->Read(&m_nRecordFlag, 1, 1))
        return RESULT_FAIL;
    return RESULT_OK;
}

uint32_t CManagedObject::IsZoomLocked()
{
    return 0;
}

bool CManagedObject::IsQuizzState()
{
    return StubReturnFalse();
}

float CManagedObject::GetMaxZoomRatio()
{
    // A ratio of its own, not the 0 that asks for the camera setting; an element that wants the
    // setting has to override this.
    return 1.0f;
}

float CManagedObject::GetParamFloat()
{
    return 1.0f;
}

bool CManagedObject::IgnoresClickAbuse()
{
    return StubReturnFalse();
}

bool CManagedObject::TakesPointerInput()
{
    return StubReturnFalse();
}

bool CManagedObject::IsDragInverted()
{
    return StubReturnFalse();
}

bool CManagedObject::IsMenuBarHidden()
{
    return StubReturnFalse();
}

bool CManagedObject::IsToolbarHidden()
{
    return StubReturnFalse();
}

bool CManagedObject::IsHintPaused()
{
    return StubReturnFalse();
}

bool CManagedObject::IsHintDisabled()
{
    return StubReturnFalse();
}
