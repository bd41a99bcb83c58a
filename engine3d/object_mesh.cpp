// Mesh loading and saving through the model-file object; these answer a failure until the model-file
// reader is part of the engine.
#include "engine3d/object.h"

ResultCode C3DObject::MakeFromAddress(const void*, uint32_t, const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::MakeFromAddressEx(const void*, uint32_t, const WCHAR*, PackerFinder)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadFromPacker(PackerRecord*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadFromPackerEx(PackerRecord*, StaticDataFinder)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadFromFile(const WCHAR*, const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadFromFileEx(const WCHAR*, const WCHAR*, StaticDataFinder, PackerFinder)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::SaveToFile(const WCHAR*, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadFromRaw(C3DObjectFile*, StaticDataFinder, PackerFinder, const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::SaveToRaw(C3DObjectFile*, uint32_t)
{
    return RESULT_FAIL;
}
