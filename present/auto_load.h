#pragma once
// Loading a picture into a texture or a 3D object from the source the caller names, by file name or by
// a settings section, key and default. The source is a StorageMode value (1 static memory, 2 the main
// archive, 4 a file under the data folder); any other source loads nothing and answers success (null
// for AutoLoadTextureFromParamEx). A failure writes one log line naming the function and the failed
// step, leaves "Missing file: %s" as the world's error text for a name the source does not hold and
// "Cannot read file: %s" for one it holds, and answers RESULT_FAIL (null).
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DObject;
class C3DTexture;
class CParam;
struct CWorldPrivate;

ResultCode AutoLoadTexture(uint8_t source, C3DTexture* texture, const WCHAR* name, CWorldPrivate* world);

ResultCode AutoLoadTextureFromParam(uint8_t source, C3DTexture* texture, const WCHAR* section,
                                    const WCHAR* key, const WCHAR* defaultName, const CParam* param,
                                    CWorldPrivate* world);

// A new or shared texture of the engine's cache, or null.
C3DTexture* AutoLoadTextureFromParamEx(uint8_t source, uint32_t textureFlags, uint32_t textureFormat,
                                       const WCHAR* section, const WCHAR* key, const WCHAR* defaultName,
                                       const CParam* param, CWorldPrivate* world);

// The texture of the stage on every subset of the object.
ResultCode AutoLoad3DObjectTextureFromParam(uint8_t source, C3DObject* object, uint32_t textureFlags,
                                            uint32_t textureFormat, uint32_t stage, const WCHAR* section,
                                            const WCHAR* key, const WCHAR* defaultName, const CParam* param,
                                            CWorldPrivate* world);

// The texture of one subset and stage.
ResultCode AutoLoad3DObjectOneTextureFromParam(uint8_t source, C3DObject* object, uint32_t textureFlags,
                                               uint32_t textureFormat, uint32_t subset, uint32_t stage,
                                               const WCHAR* section, const WCHAR* key,
                                               const WCHAR* defaultName, const CParam* param,
                                               CWorldPrivate* world);

// 0 when the name exists in the source, else RESULT_FAIL; no log line, no error text.
ResultCode AutoLoadFileExists(uint8_t source, const WCHAR* name, CWorldPrivate* world);

// "%s.%s%s" into out (size units): the name up to its last '.', the language's code and the extension
// from that '.' on. RESULT_FAIL, out unchanged, for a name without a '.', a language without a code
// or a result that does not fit; the name is not looked for.
ResultCode AutoLoadLocalizedFileName(const WCHAR* name, uint32_t language, WCHAR* out,
                                     uint32_t size = MAX_PATH);
