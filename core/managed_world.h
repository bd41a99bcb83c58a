#pragma once
// The SDK world that a game derives from: the world plus the presentation managers, the storage rules
// of named resources, the window-message handling, and the options hooks and pointer callbacks that the
// game supplies.
#include "core/manager_makers.h"
#include "core/packer.h"
#include "core/world.h"

#include <cstdint>

class CBrightnessManager;
class CMouseCursor;
class CMusicManager;
class CParam;
class CScreenshot;
class CSoundsManager;
class CStream;
class CStringsManager;
class CZelphFont;

// Sources of named resources (4-bit fields of the storage flags).
enum StorageMode : uint32_t
{
    STORAGE_STATIC = 1,
    STORAGE_ARCHIVE = 2,
    STORAGE_DISK = 4
};

// OpenFile's source argument that keeps the search in the external archive while it is open.
constexpr uint32_t SOURCE_EXTERNAL_ONLY = 2;

// The format version of every construction file (RawFileHeader: u16 version, u32 tag length, tag).
constexpr uint16_t RAW_FILE_VERSION = 263;
// Longest construction-file tag that is read.
constexpr uint32_t RAW_TAG_MAX = MAX_PATH - 1;

// Characters of the class and application names, terminator included.
constexpr uint32_t WORLD_NAME_SIZE = 32;

// Font kinds of m_nFontType.
constexpr uint32_t FONT_TYPE_TRUETYPE = 0;
constexpr uint32_t FONT_TYPE_GLYPH = 1;
constexpr uint32_t FONT_TYPE_CHARSET = 2;
constexpr uint32_t FONT_TYPE_NONE = 3;

// PlatformTable row meaning none.
constexpr uint32_t PLATFORM_NONE = 13;

struct TextStyle
{
    float m_fWidth;
    float m_fHeight;
    uint32_t m_nColor; // ARGB
};

// The world's event callback: (code, value) -> result; the value may carry a window handle.
typedef ResultCode (*WorldEventCallback)(uint32_t code, intptr_t value);

class CManagedWorld : public CWorld
{
public:
    CManagedWorld();
    // Releases the managers and closes and frees what an Unload would have given back.
    ~CManagedWorld() override;

    ResultCode Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth, uint8_t fullscreen,
                    uint8_t resizable, uint8_t vsync, uint32_t rotation, const WCHAR* dataFolder,
                    uint16_t virtualWidth, uint16_t virtualHeight) override;
    ResultCode Unload() override;
    // 0, or RESULT_FAIL when giving up the display mode fails on deactivation.
    ResultCode OnMessage(MessageRecord* message) override;
    ResultCode Update() override;
    ResultCode Render() override;

    virtual void PreLoad(uint32_t value) = 0;
    virtual ResultCode LoadOptions(const WCHAR* appName, const WCHAR* dataFolder) = 0;
    virtual ResultCode SaveOptions() = 0;
    virtual void OnOrientationChange(uint32_t orientation);
    virtual void OnAcceleration(float x, float y, float z);
    virtual ResultCode OnSystemEvent(uint32_t event);
    virtual ResultCode OnReserved();
    // "%s - %s" with the name and the subtitle into out (MAX_PATH characters).
    virtual ResultCode GetTitle(const WCHAR* name, const WCHAR* subtitle, WCHAR* out);
    virtual void SetStorage(uint32_t storageFlags, const WCHAR* className, const WCHAR* appName,
                            const WCHAR* dataFolder, int32_t resourceNameOffset);
    virtual ResultCode LoadFont(uint8_t charset);
    virtual ResultCode LoadScreenshot();
    virtual ResultCode LoadBrightnessManager();
    virtual ResultCode LoadStringsManager();
    virtual ResultCode LoadSoundsManager();
    virtual ResultCode LoadMusicManager();
    virtual ResultCode LoadMouseCursor(uint32_t cursorFlags);
    virtual ResultCode AcquireInputDevice1();
    virtual ResultCode AcquireInputDevice2();
    virtual ResultCode ReservedHook();
    // RESULT_FAIL, with the error text naming the file, when it cannot be opened or its entries do not
    // fill it as they say.
    virtual ResultCode OpenExternalArchive(const WCHAR* path);
    virtual ResultCode LoadExternalParam_FromPacker(const WCHAR* name);
    virtual ResultCode LoadExternalParam_FromStatic(const WCHAR* name);
    virtual ResultCode LoadExternalParam_FromFile(const WCHAR* path);
    // Copies the 8-bit application name with its terminator into out (WORLD_NAME_SIZE bytes); its length.
    virtual uint32_t GetAppNameA(char* out);
    virtual ResultCode OnPointerDown(float x, float y, uint32_t pointer) = 0;
    virtual ResultCode OnPointerMove(float x, float y, uint32_t pointer) = 0;
    virtual ResultCode OnPointerCancel(float x, float y, uint32_t pointer) = 0;
    virtual ResultCode OnPointerUp(float x, float y, uint32_t pointer) = 0;
    virtual ResultCode OnPinch(float scale) = 0;
    virtual ResultCode OnZoom(float step) = 0;

    // A read stream over the named resource from the general source, or null; the caller closes and
    // deletes it. Source SOURCE_EXTERNAL_ONLY keeps an archive search in the open external archive.
    CStream* OpenFile(const WCHAR* name, uint32_t source);
    // OpenFile, then the construction-file header checked against the version and the tag; the stream is
    // left at the body, or null with the reason in the world's error text (a header cut short or with
    // another tag names the file).
    CStream* LoadRawFile(const WCHAR* name, uint16_t version, const char* tag, uint32_t source);

    // The maker of one kind of manager, as the game's world registers them.
    void SetManagerMaker(ManagerKind kind, const ManagerMaker& maker);

    // The default event callback: not handled.
    static ResultCode OnDefaultEvent(uint32_t code, intptr_t value);

    // StorageMode of named files (bits 12-15) and of textures (bits 0-3).
    uint32_t GetFileSource() const { return (m_nStorageFlags >> 12) & 0xF; }
    uint32_t GetTextureSource() const { return m_nStorageFlags & 0xF; }

    uint8_t m_bGameFlag;
    uint8_t m_bCharsetFont;
    uint32_t m_nStorageFlags;
    uint32_t m_nPlatform;
    float m_fSpeedFactor;
    uint8_t m_bMouseBlocked;
    uint32_t m_nFontType;
    CZelphFont* m_pFont;
    uint16_t m_nGameValue;
    TextStyle m_GameTextStyle;
    TextStyle m_MenuTextStyle;
    CScreenshot* m_pScreenshot;
    CBrightnessManager* m_pBrightnessManager;
    CStringsManager* m_pStringsManager;
    CSoundsManager* m_pSoundsManager;
    CMusicManager* m_pMusicManager;
    CMouseCursor* m_pMouseCursor;
    PackerRecord m_ExternalPacker;
    CParam* m_pParamExternal;
    void* m_pInputDevice1;
    void* m_pInputDevice2;
    WCHAR m_szClassName[WORLD_NAME_SIZE];
    char m_szAppNameA[WORLD_NAME_SIZE];
    WCHAR m_szAppName[WORLD_NAME_SIZE];
    WorldEventCallback m_pfnEventCallback;
    WindowRecord* m_pWindowRecord;

private:
    // The kind's load with its argument; RESULT_FAIL when no maker can load it.
    ResultCode LoadManager(ManagerKind kind, uint32_t argument);
    // Every held manager released and deleted, in kind order.
    void ReleaseManagers();
    ResultCode AcquireInputDevice(uint32_t device, void** handle);
    void ReleaseInputDevice(uint32_t device, void** handle);
    void CloseExternalArchive();
    void SetExternalParam(CParam* reader);
    // Virtual coordinates of a mouse message, written back into its lParam; false when the window has
    // no size to convert from (minimised).
    bool ConvertMousePosition(MessageRecord* message, int32_t* x, int32_t* y);
    ResultCode OnActivate(const MessageRecord* message);

    ManagerMaker m_aManagerMakers[MANAGER_KIND_COUNT];
};
