/*
 * Declares the interfaces, records and constants through which a program plays sound. The path
 * runs from DirectSoundCreate8 to a device, from its CreateSoundBuffer to buffers, and from there
 * through Lock, writing, Unlock and Play to audible sound. The 3D interfaces work on top of this:
 * their setters take an apply argument that decides whether a change is heard at once or waits for
 * a commit. Objects are reference counted, and the interfaces declare protected destructors, so a
 * caller ends its use of one with Release.
 */
#pragma once
// DirectSound 8: a device with one primary and any number of static secondary
// buffers, mixed by our own mixer into one SDL2 audio output of 44,100 Hz,
// 16 bits, stereo. Volumes are in hundredths of a decibel, pans attenuate the
// opposite side, frequencies resample the buffer. 3D buffers are placed by a
// direction pan and a distance attenuation (rolloff); Doppler shifts no pitch.
#include "platform/dsound/mmsystem.h"
#include "platform/win32/com.h"
#include "platform/win32/d3d_vector.h"
#include "platform/win32/win32_types.h"

typedef D3DVECTOR* LPD3DVECTOR;
typedef const D3DVECTOR* LPCD3DVECTOR;

typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef D3DVALUE* LPD3DVALUE;

// Results.
constexpr HRESULT DS_OK = 0;
// The failure codes have their top bit set, so they are negative as a signed HRESULT. The cast
// spells out the conversion of a literal that lies beyond the signed 32-bit range.
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
// The codes from here on run without gaps from 0x8878F001 to 0x8878F008. A new one must take an
// unused value, or callers could not tell two results apart.
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x8878F001u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x8878F002u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8878F003u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x8878F004u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x8878F005u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878F006u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x8878F007u);
constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x8878F008u);

// Cooperative levels. Priority or higher is needed to set the primary format.
constexpr DWORD DSSCL_NORMAL = 1;
// The levels ascend in number, so a test for priority or higher can be a single comparison.
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
// Each capability is one bit, so a description combines them with OR: volume and pan control
// together are 0x80 | 0x40 = 0xC0.
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00000100;
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00000200;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00000400;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

// These are bits as well, not alternatives: playing and looping together read 0x1 | 0x4 = 0x5, so
// test a status with AND rather than with equality.
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

// -10000 hundredths is -100 dB, which GainFromAttenuation turns into a gain of 0. The maximum is
// 0, so a volume can weaken a sound but not amplify it.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
// With the pan at DSBPAN_RIGHT the left side loses 10000 hundredths and falls silent while the
// right keeps its volume; at the centre neither side loses anything.
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
// Zero lies below DSBFREQUENCY_MIN, so it cannot be confused with a real rate.
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
// In hertz. At the top rate the mixer moves 200000 / 44100, about 4.5 source frames, for each
// output frame.
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// 3D settings: applied at once, or kept until CommitDeferredSettings.
constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;
constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;
// The listener's setters refuse a factor outside these bounds; the bounds themselves are valid.
constexpr D3DVALUE DS3D_MINROLLOFFFACTOR = 0.0f;
constexpr D3DVALUE DS3D_MAXROLLOFFFACTOR = 10.0f;
constexpr D3DVALUE DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
constexpr D3DVALUE DS3D_MINDOPPLERFACTOR = 0.0f;
constexpr D3DVALUE DS3D_MAXDOPPLERFACTOR = 10.0f;
constexpr D3DVALUE DS3D_DEFAULTDOPPLERFACTOR = 1.0f;
constexpr D3DVALUE DS3D_DEFAULTDISTANCEFACTOR = 1.0f;
constexpr D3DVALUE DS3D_DEFAULTMINDISTANCE = 1.0f;
constexpr D3DVALUE DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
// A full circle leaves no direction outside the cone, and the default outside volume takes nothing
// away, so with these defaults a buffer sounds the same from every side.
constexpr DWORD DS3D_DEFAULTCONEANGLE = 360;
constexpr LONG DS3D_DEFAULTCONEOUTSIDEVOLUME = DSBVOLUME_MAX;

// Interface ids and 3D algorithms.
inline constexpr IID IID_IDirectSound = {0x564D0100u, 0x0001, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};
// Two ids stand for one C++ type here, since IDirectSound is a typedef of IDirectSound8.
inline constexpr IID IID_IDirectSound8 = {0x564D0100u, 0x0001, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x08}};
inline constexpr IID IID_IDirectSoundBuffer = {0x564D0100u, 0x0002, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IDirectSoundBuffer8 = {0x564D0100u, 0x0002, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x08}};
inline constexpr IID IID_IDirectSound3DListener = {0x564D0100u, 0x0003, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};
// The same id as the older name, so a QueryInterface that compares with one of them accepts both.
inline constexpr IID IID_IDirectSound3DListener8 = IID_IDirectSound3DListener;
inline constexpr IID IID_IDirectSound3DBuffer = {0x564D0100u, 0x0004, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IDirectSound3DBuffer8 = IID_IDirectSound3DBuffer;
inline constexpr GUID DSDEVID_DefaultPlayback = {0x564D0100u, 0x0010, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};
// The null GUID, so a description cleared to zero before use names the default algorithm.
inline constexpr GUID DS3DALG_DEFAULT = GUID_NULL;
inline constexpr GUID DS3DALG_NO_VIRTUALIZATION = {0x564D0100u, 0x0020, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr GUID DS3DALG_HRTF_FULL = {0x564D0100u, 0x0020, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x02}};
inline constexpr GUID DS3DALG_HRTF_LIGHT = {0x564D0100u, 0x0020, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x03}};

// The size depends on the pointer: four DWORDs take 16 bytes and the GUID 16, so a 4-byte pointer
// makes 36 bytes and an 8-byte one 40.
struct DSBUFFERDESC
{
    DWORD dwSize; // sizeof(DSBUFFERDESC), or 36, the record's size on 32-bit systems
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
// The description's size on 32-bit systems, accepted as well as sizeof(DSBUFFERDESC).
constexpr DWORD DSBUFFERDESC_SIZE32 = 36;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct DSBCAPS
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
typedef DSBCAPS* LPDSBCAPS;

struct DS3DLISTENER
{
    // Must hold sizeof(DS3DLISTENER) before SetAllParameters, which refuses the record otherwise.
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    // Neither orientation vector may be all zero. The listener tests no length and no right angle
    // between them.
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    // Must be finite and above zero; unlike the two factors after it, it has no upper bound.
    D3DVALUE flDistanceFactor;
    D3DVALUE flRolloffFactor;
    D3DVALUE flDopplerFactor;
};
// 4 bytes of size, four vectors of 12 and three factors of 4 make 64. A field added or widened
// stops the build here.
static_assert(sizeof(DS3DLISTENER) == 64, "record layout");
typedef DS3DLISTENER* LPDS3DLISTENER;
typedef const DS3DLISTENER* LPCDS3DLISTENER;

struct DS3DBUFFER
{
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    DWORD dwInsideConeAngle;
    DWORD dwOutsideConeAngle;
    D3DVECTOR vConeOrientation;
    LONG lConeOutsideVolume;
    D3DVALUE flMinDistance;
    D3DVALUE flMaxDistance;
    DWORD dwMode;
};
// Three vectors of 12 bytes and seven 4-byte fields make 64.
static_assert(sizeof(DS3DBUFFER) == 64, "record layout");
typedef DS3DBUFFER* LPDS3DBUFFER;
typedef const DS3DBUFFER* LPCDS3DBUFFER;

// Cursors, offsets and lengths are in bytes here, while the mixer counts frames. In 16-bit stereo
// a frame has 4 bytes, so byte 400 is the start of frame 100.
class IDirectSoundBuffer : public IUnknown
{
public:
    virtual HRESULT GetCaps(LPDSBCAPS caps) = 0;
    // Byte offsets: the next byte to be mixed, and the first one safe to write.
    virtual HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) = 0;
    // Without a record answers the size needed in *written.
    virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD written) = 0;
    virtual HRESULT GetVolume(LPLONG volume) = 0;
    virtual HRESULT GetPan(LPLONG pan) = 0;
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    // A region that runs past the end comes in two parts; without a second
    // part's place it ends at the end of the buffer. The bytes take effect at Unlock.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1, LPVOID* audioPtr2,
                         LPDWORD audioBytes2, DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD newPosition) = 0;
    // Primary buffer only.
    virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT Stop() = 0;
    // Closes what Lock opened and takes the parts that Lock answered. Until this call the written
    // bytes are not part of the sound.
    virtual HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) = 0;
    // Can itself answer DSERR_BUFFERLOST, so a caller must be ready to try again later.
    virtual HRESULT Restore() = 0;

protected:
    // Protected and not virtual: delete through an interface pointer does not compile.
    // TDeviceObject::Release deletes through the final type instead, so the right destructor runs
    // without a virtual one.
    ~IDirectSoundBuffer() = default;
};

// Adds no method, yet it is a type of its own, not a typedef: a pointer to the base does not
// convert to it without a cast, and it has its own interface id.
class IDirectSoundBuffer8 : public IDirectSoundBuffer
{
protected:
    ~IDirectSoundBuffer8() = default;
};

// Commits go through this interface: the 3D buffers have deferred setters but no commit of their
// own, so a program that defers their changes needs a listener to make them heard.
class IDirectSound3DListener : public IUnknown
{
public:
    virtual HRESULT GetAllParameters(LPDS3DLISTENER listener) = 0;
    virtual HRESULT GetDistanceFactor(LPD3DVALUE distanceFactor) = 0;
    virtual HRESULT GetDopplerFactor(LPD3DVALUE dopplerFactor) = 0;
    virtual HRESULT GetOrientation(LPD3DVECTOR front, LPD3DVECTOR top) = 0;
    virtual HRESULT GetPosition(LPD3DVECTOR position) = 0;
    virtual HRESULT GetRolloffFactor(LPD3DVALUE rolloffFactor) = 0;
    virtual HRESULT GetVelocity(LPD3DVECTOR velocity) = 0;
    virtual HRESULT SetAllParameters(LPCDS3DLISTENER listener, DWORD apply) = 0;
    virtual HRESULT SetDistanceFactor(D3DVALUE distanceFactor, DWORD apply) = 0;
    virtual HRESULT SetDopplerFactor(D3DVALUE dopplerFactor, DWORD apply) = 0;
    virtual HRESULT SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop,
                                   D3DVALUE yTop, D3DVALUE zTop, DWORD apply) = 0;
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT SetRolloffFactor(D3DVALUE rolloffFactor, DWORD apply) = 0;
    virtual HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT CommitDeferredSettings() = 0;

protected:
    ~IDirectSound3DListener() = default;
};
typedef IDirectSound3DListener IDirectSound3DListener8;

// Getters answer the values last set, deferred or not.
class IDirectSound3DBuffer : public IUnknown
{
public:
    virtual HRESULT GetAllParameters(LPDS3DBUFFER buffer) = 0;
    virtual HRESULT GetMaxDistance(LPD3DVALUE maxDistance) = 0;
    virtual HRESULT GetMinDistance(LPD3DVALUE minDistance) = 0;
    virtual HRESULT GetMode(LPDWORD mode) = 0;
    virtual HRESULT GetPosition(LPD3DVECTOR position) = 0;
    virtual HRESULT GetVelocity(LPD3DVECTOR velocity) = 0;
    virtual HRESULT SetAllParameters(LPCDS3DBUFFER buffer, DWORD apply) = 0;
    virtual HRESULT SetMaxDistance(D3DVALUE maxDistance, DWORD apply) = 0;
    virtual HRESULT SetMinDistance(D3DVALUE minDistance, DWORD apply) = 0;
    virtual HRESULT SetMode(DWORD mode, DWORD apply) = 0;
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;

protected:
    ~IDirectSound3DBuffer() = default;
};
typedef IDirectSound3DBuffer IDirectSound3DBuffer8;

class IDirectSound8 : public IUnknown
{
public:
    // Answers the base interface; the others have ids of their own for QueryInterface. The buffer
    // holds a reference on the device, so the device lives on when the program releases it first.
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer) = 0;
    // The window is only kept.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

protected:
    ~IDirectSound8() = default;
};
typedef IDirectSound8 IDirectSound;

typedef IDirectSound8* LPDIRECTSOUND8;
typedef IDirectSound* LPDIRECTSOUND;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;
typedef IDirectSound3DListener8* LPDIRECTSOUND3DLISTENER8;
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;
typedef IDirectSound3DBuffer8* LPDIRECTSOUND3DBUFFER8;

// Opens the default output (device null or DSDEVID_DefaultPlayback);
// DSERR_NODRIVER when no audio output can be opened.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* ds, LPUNKNOWN outer);
