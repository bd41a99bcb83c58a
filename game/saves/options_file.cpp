// The options file "options.sav" (326 bytes): version 12, marker 2, full screen, language, profile slot,
// music and sound volumes, brightness, the three profile names, the account's registered flag, login,
// password field and e-mail. Login and e-mail are stored bit-inverted; the password never is: it lives
// in the user's protected storage, and the file's field is written as zeros.
#include "core/log.h"
#include "core/stream_file.h"
#include "core/text.h"
#include "game/saves/profile_io.h"
#include "game/saves/save_folder_file.h"
#include "game/world/hidden_objects_world.h"
#include "platform/secret/credentials.h"
#include "platform/win32/utf16.h"
#include "present/brightness_manager.h"
#include "present/strings_manager.h"
#include "sound/music_manager.h"
#include "sound/sounds_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint16_t OPTIONS_VERSION = 12;
constexpr uint8_t OPTIONS_MARKER = 2;
constexpr uint8_t PROFILE_NAME_MARKER = 2;
// Characters of the login, password and e-mail fields.
constexpr uint32_t LOGIN_FIELD = LOGIN_SIZE - 1;
constexpr uint32_t PASSWORD_FIELD = PASSWORD_SIZE - 1;
constexpr uint32_t EMAIL_FIELD = EMAIL_SIZE - 1;
constexpr const WCHAR* OPTIONS_FILE_NAME = u"options.sav";

float ClampVolume(float volume)
{
    // A value that is no number counts as silence.
    return std::isnan(volume) ? 0.0f : std::min(1.0f, std::max(0.0f, volume));
}

// The field's characters up to its first zero, inverted back; the text always ends inside out.
bool ReadInvertedField(CStream* stream, WCHAR* out, uint32_t field)
{
    WCHAR stored[EMAIL_FIELD] = {};
    if (!stream->Read(stored, sizeof(WCHAR), field))
        return false;
    std::memset(out, 0, (field + 1) * sizeof(WCHAR));
    for (uint32_t i = 0; i < field && stored[i] != 0; ++i)
        out[i] = static_cast<WCHAR>(~stored[i]);
    return true;
}

// The text inverted up to its terminator, zeros after it: the game keeps the plain text.
bool WriteInvertedField(CStream* stream, const WCHAR* text, uint32_t field)
{
    WCHAR stored[EMAIL_FIELD] = {};
    for (uint32_t i = 0; i < field && text[i] != 0; ++i)
        stored[i] = static_cast<WCHAR>(~text[i]);
    return stream->Write(stored, sizeof(WCHAR), field);
}

// The bytes of a save collected in memory: compared with what was written last, then written whole.
class CByteSink : public CStream
{
public:
    explicit CByteSink(std::vector<uint8_t>* bytes) : CStream(STREAM_WRITE), m_pBytes(bytes)
    {
        bytes->clear();
    }
    ResultCode Open() override { return RESULT_OK; }
    ResultCode Close() override { return RESULT_OK; }
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override
    {
        const auto* begin = static_cast<const uint8_t*>(buffer);
        m_pBytes->insert(m_pBytes->end(), begin, begin + static_cast<size_t>(itemSize) * count);
        return true;
    }

private:
    std::vector<uint8_t>* m_pBytes;
};

bool HasText(const WCHAR* field, uint32_t size)
{
    return std::any_of(field, field + size, [](WCHAR c) { return c != 0; });
}

// The password from the protected storage, bounded to its field; empty when there is none.
void LoadStoredPassword(const WCHAR* key, WCHAR* password)
{
    std::memset(password, 0, PASSWORD_SIZE * sizeof(WCHAR));
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(key, CRED_TYPE_GENERIC, 0, &credential))
        return;
    const uint32_t units = std::min<uint32_t>(credential->CredentialBlobSize / sizeof(WCHAR), PASSWORD_FIELD);
    std::memcpy(password, credential->CredentialBlob, units * sizeof(WCHAR));
    password[PASSWORD_FIELD] = 0;
    CredFree(credential);
}

// An empty password leaves no credential behind.
bool StorePassword(const WCHAR* key, const WCHAR* password)
{
    const uint32_t length = std::min(StringLengthW(password), PASSWORD_FIELD);
    if (length == 0)
    {
        CredDeleteW(key, CRED_TYPE_GENERIC, 0);
        return true;
    }
    WCHAR copy[PASSWORD_SIZE] = {};
    std::memcpy(copy, password, length * sizeof(WCHAR));
    CREDENTIALW credential = {};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<LPWSTR>(key);
    credential.CredentialBlobSize = length * sizeof(WCHAR);
    credential.CredentialBlob = reinterpret_cast<BYTE*>(copy);
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&credential, 0) != FALSE;
}
} // namespace

ResultCode CHiddenObjectsWorld::ReadProfileName(WCHAR* name, CStream* stream)
{
    uint8_t marker = 0;
    const bool read = ReadItem(stream, &marker) && marker == PROFILE_NAME_MARKER &&
                      stream->Read(name, sizeof(WCHAR), PROFILE_NAME_SIZE);
    // A name that fills the field loses its last character to the terminator; a name cut short by the
    // file's end keeps one too.
    name[PROFILE_NAME_SIZE - 1] = 0;
    return read ? RESULT_OK : RESULT_FAIL;
}

ResultCode CHiddenObjectsWorld::WriteProfileName(const WCHAR* name, CStream* stream)
{
    return WriteItem(stream, PROFILE_NAME_MARKER) && stream->Write(name, sizeof(WCHAR), PROFILE_NAME_SIZE)
               ? RESULT_OK
               : RESULT_FAIL;
}

ResultCode CHiddenObjectsWorld::LoadOptions(const WCHAR* appName, const WCHAR* dataFolder)
{
    GetDataFolder(appName, dataFolder);
    LoadPrefetchParams();
    GetDataFolder(appName, dataFolder);
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return RESULT_FAIL;

    WCHAR path[MAX_PATH];
    GetSaveFilePath(OPTIONS_FILE_NAME, 0, path);
    CStreamFile stream(STREAM_READ, path);
    uint16_t version = 0;
    uint8_t marker = 0;
    if (Failed(stream.Open()))
    {
        data->m_nProfileSlot = std::min<uint8_t>(data->m_nProfileSlot, PROFILE_SLOT_COUNT - 1);
        return RESULT_FAIL;
    }
    ResultCode result = RESULT_FAIL;
    if (ReadItem(&stream, &version) && version == OPTIONS_VERSION && ReadItem(&stream, &marker) &&
        marker == OPTIONS_MARKER)
        result = ReadOptionFields(&stream);
    else
        data->m_nProfileSlot = std::min<uint8_t>(data->m_nProfileSlot, PROFILE_SLOT_COUNT - 1);
    stream.Close();
    if (Failed(result))
    {
        KeepUnreadableFile(u"LoadOptions", path);
        m_bOptionsResetUntold = 1;
    }
    return result;
}

void CHiddenObjectsWorld::KeepUnreadableFile(const WCHAR* operation, const WCHAR* path)
{
    // The game goes on with what it could read; the file is never written over.
    std::string kept;
    if (KeepDamagedFile(path, &kept))
        Log(m_pPrivate->m_szLogPath, 1,
            u"# CHiddenObjectsWorld::%s failed! \"%s\" cannot be read, kept as \"%s\"\n", operation, path,
            Utf8ToUtf16(kept.c_str()).c_str());
    else
        Log(m_pPrivate->m_szLogPath, 1,
            u"# CHiddenObjectsWorld::%s failed! \"%s\" cannot be read nor kept beside\n", operation, path);
}

ResultCode CHiddenObjectsWorld::ReadOptionFields(CStream* stream)
{
    HiddenObjectsGameData* data = GameData();
    uint32_t language = 0;
    float volume = 0.0f;
    uint8_t brightness = 0;
    if (!ReadItem(stream, &m_pPrivate->m_bFullscreen) || !ReadItem(stream, &language))
        return RESULT_FAIL;
    // Past the last language means none chosen: the strings manager chooses.
    m_nLanguage = language < LANGUAGE_COUNT ? language : LANGUAGE_NONE;
    if (!ReadItem(stream, &data->m_nProfileSlot))
        return RESULT_FAIL;
    data->m_nProfileSlot = std::min<uint8_t>(data->m_nProfileSlot, PROFILE_SLOT_COUNT - 1);
    if (!ReadItem(stream, &volume))
        return RESULT_FAIL;
    m_fMusicVolume = ClampVolume(volume);
    if (!ReadItem(stream, &volume))
        return RESULT_FAIL;
    m_fSoundVolume = ClampVolume(volume);
    if (!ReadItem(stream, &brightness))
        return RESULT_FAIL;
    m_nBrightness = brightness;
    for (WCHAR* name : data->m_aszProfileNames)
    {
        if (Failed(ReadProfileName(name, stream)))
            return RESULT_FAIL;
    }
    if (!ReadItem(stream, &data->m_bRegistered) || !ReadInvertedField(stream, data->m_szLogin, LOGIN_FIELD))
        return RESULT_FAIL;

    WCHAR legacy[PASSWORD_SIZE];
    if (!ReadInvertedField(stream, legacy, PASSWORD_FIELD))
        return RESULT_FAIL;
    WCHAR key[MAX_PATH];
    GetPasswordKey(key);
    if (HasText(legacy, PASSWORD_FIELD))
    {
        // A file of the older form: its password moves into the protected storage, and the next save
        // writes the field as zeros.
        std::memcpy(data->m_szPassword, legacy, sizeof(legacy));
        StorePassword(key, data->m_szPassword);
    }
    else
        LoadStoredPassword(key, data->m_szPassword);

    return ReadInvertedField(stream, data->m_szEmail, EMAIL_FIELD) ? RESULT_OK : RESULT_FAIL;
}

bool CHiddenObjectsWorld::CollectOptions(std::vector<uint8_t>* bytes)
{
    HiddenObjectsGameData* data = GameData();
    const bool audio = m_pSoundEngine != nullptr;
    if (data == nullptr || m_pStringsManager == nullptr || m_pBrightnessManager == nullptr ||
        (audio && (m_pSoundsManager == nullptr || m_pMusicManager == nullptr)))
        return false;

    const float musicVolume = audio ? m_pMusicManager->m_fVolume : 1.0f;
    const float soundVolume = audio ? m_pSoundsManager->m_fVolume : 1.0f;
    const uint8_t brightness =
        static_cast<uint8_t>(std::min<uint16_t>(m_pBrightnessManager->m_nBrightness, 0xFF));
    const WCHAR noPassword[PASSWORD_FIELD] = {};

    CByteSink sink(bytes);
    bool written = WriteItem(&sink, OPTIONS_VERSION) && WriteItem(&sink, OPTIONS_MARKER) &&
                   WriteItem(&sink, m_pPrivate->m_bFullscreen) &&
                   WriteItem(&sink, m_pStringsManager->m_nLanguage) &&
                   WriteItem(&sink, data->m_nProfileSlot) && WriteItem(&sink, musicVolume) &&
                   WriteItem(&sink, soundVolume) && WriteItem(&sink, brightness);
    for (const WCHAR* name : data->m_aszProfileNames)
        written = written && !Failed(WriteProfileName(name, &sink));
    return written && WriteItem(&sink, data->m_bRegistered) &&
           WriteInvertedField(&sink, data->m_szLogin, LOGIN_FIELD) &&
           sink.Write(noPassword, sizeof(WCHAR), PASSWORD_FIELD) &&
           WriteInvertedField(&sink, data->m_szEmail, EMAIL_FIELD);
}

ResultCode CHiddenObjectsWorld::SaveOptions()
{
    HiddenObjectsGameData* data = GameData();
    WCHAR path[MAX_PATH];
    GetSaveFilePath(OPTIONS_FILE_NAME, 1, path);
    std::vector<uint8_t> bytes;
    if (!CollectOptions(&bytes))
        return RESULT_FAIL;

    m_abOptionsTried = bytes;
    m_szPasswordTried.assign(data->m_szPassword, StringLengthW(data->m_szPassword));
    CSaveFile file(path);
    const bool written = !Failed(file.Open()) &&
                         file.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size())) &&
                         !Failed(file.Commit());
    file.Close();
    if (!written)
    {
        m_bOptionsPending = 1;
        Log(m_pPrivate->m_szLogPath, 1,
            u"# CHiddenObjectsWorld::SaveOptions failed! \"%s\" cannot be written\n", path);
        TellSaveFailed();
        return RESULT_FAIL;
    }
    m_bOptionsPending = 0;
    WCHAR key[MAX_PATH];
    GetPasswordKey(key);
    StorePassword(key, data->m_szPassword);
    if (m_bProfilePending)
        RetryPendingSaves();
    ClearSaveFailure();
    return RESULT_OK;
}

void CHiddenObjectsWorld::SaveChangedOptions()
{
    // A slider still held is written once it is let go.
    HiddenObjectsGameData* data = GameData();
    std::vector<uint8_t> bytes;
    if (data == nullptr || m_pPrivate->m_abMouseDown[0] || !CollectOptions(&bytes))
        return;
    // A save that failed is tried again with the next change or the next save that works.
    if (bytes != m_abOptionsTried || m_szPasswordTried != data->m_szPassword)
        SaveOptions();
}

void CHiddenObjectsWorld::KeepOptionsAsSaved()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr || !CollectOptions(&m_abOptionsTried))
        return;
    m_szPasswordTried.assign(data->m_szPassword, StringLengthW(data->m_szPassword));
}
