#pragma once
// The one looping background music, named by [MUSIC] MUSIC_FILE_NAME, with its
// own volume, a stop at volume 0 on request and a switch to another file.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

class CSoundBuffer;
struct CWorldPrivate;

class CMusicManager : public CBaseObject
{
public:
    explicit CMusicManager(CWorldPrivate* privateBlock);
    ~CMusicManager() override;

    // Makes the music sound, reads its file name and loads it.
    virtual ResultCode Load();
    // Hands the music sound back to the engine.
    virtual ResultCode Release();

    // -1 keeps the stored volume. At volume 0 a playing music stops only when
    // stopWhenSilent is set; at any other volume a stopped music starts.
    void Play(float volume, bool stopWhenSilent);
    // Loads another music file (null or empty: the configured one) unless it is
    // the one loaded; names are compared by their file part, letter case included.
    ResultCode LoadMusicFile(const WCHAR* name, bool force);
    bool IsOtherMusic(const WCHAR* name, bool force) const;

    CWorldPrivate* m_pPrivate;
    CSoundBuffer* m_pMusic;
    float m_fVolume;
    WCHAR m_szFileName[MAX_PATH];
};
