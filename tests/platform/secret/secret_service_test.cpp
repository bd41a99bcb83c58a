// The credentials through a real secret service: a private session bus and a keyring daemon started
// for the test, both stopped at its end.
#include "platform/secret/credentials.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Stores a credential, reads it back and deletes it through a real keyring daemon on a private
// session bus. The fixture starts the bus, puts the address it prints into the environment, starts
// the keyring and waits until the secrets name has an owner on the bus. The order is fixed: the
// keyring and the dbus-send probes learn of the bus through that variable, so it must be set
// before they start. Teardown stops the keyring before the bus it is connected to.
extern char** environ;

namespace
{
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    // The bound is inclusive so that the last folder gets its turn. For "/usr/bin:/bin" the starts
    // are 0 and 9; then start becomes 14, past the size of 13, and the loop ends.
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Starts the program with its standard input and output on pipes; -1 when it cannot start.
pid_t Start(std::vector<std::string> arguments, int* input, int* output)
{
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // A child that kept the write end of its own input would never see that input end, even after
    // the parent closed its copy.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    // The argument pointers lead into this function's own copy of the strings, which lives until
    // the spawn has returned.
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; while it held out[1], reading the output would never
    // reach its end. The other two ends go to the caller, who closes them, also when the spawn
    // failed.
    close(in[0]);
    close(out[1]);
    *input = in[1];
    *output = out[0];
    return pid;
}

// Ends the process and reaps it, waiting as long as it takes to exit. The check matters: kill with
// -1 would signal every process the user may signal, and with 0 the test's own group.
void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Exit status of a program run to its end: 0 when it succeeded and printed the expected text.
int RunToEnd(std::vector<std::string> arguments, const std::string& expected)
{
    int input = -1;
    int output = -1;
    const pid_t pid = Start(std::move(arguments), &input, &output);
    close(input);
    std::string printed;
    char buffer[256];
    ssize_t count = 0;
    // The output is read to its end before waiting for the exit; a child blocked on a full pipe
    // would otherwise never finish.
    while (pid > 0 && (count = read(output, buffer, sizeof(buffer))) > 0)
        printed.append(buffer, static_cast<size_t>(count));
    close(output);
    int status = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    // A text that is missing counts as failure even when the program itself exited with 0.
    if (printed.find(expected) == std::string::npos)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SecretServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test body is left out after a skip, but TearDown still runs, so it has to cope with
        // processes that were never started.
        if (!OnPath("dbus-daemon") || !OnPath("gnome-keyring-daemon") || !OnPath("dbus-send"))
            GTEST_SKIP() << "no keyring daemon or session bus here";
        chmod(m_runtime.Path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);

        int input = -1;
        int output = -1;
        m_bus = Start({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, &input, &output);
        close(input);
        std::string address;
        char c = 0;
        // Read byte by byte up to the line's end: the bus keeps running with its output open, so
        // waiting for the end of the output would hang.
        while (m_bus > 0 && read(output, &c, 1) == 1 && c != '\n')
            address += c;
        close(output);
        ASSERT_FALSE(address.empty());
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        m_keyring = Start({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                          &input, &output);
        ASSERT_GT(m_keyring, 0);
        // The keyring's password, then the end of its input.
        ASSERT_EQ(write(input, "test", 4), 4);
        close(input);
        // Kept open until teardown so that the daemon does not write into a broken pipe.
        m_keyringOutput = output;
        bool served = false;
        // At most 100 probes with a tenth of a second after each failed one, so about ten seconds
        // plus the probes' own time. dbus-send succeeds for either answer, so the word "true" in
        // the reply decides.
        for (int i = 0; i < 100 && !served; ++i)
        {
            // Asked of the bus itself: asking the service would have the bus start a keyring of its own.
            served = RunToEnd({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                               "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"},
                              "true") == 0;
            if (!served)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(served);
    }

    void TearDown() override
    {
        Stop(m_keyring);
        Stop(m_bus);
        if (m_keyringOutput >= 0)
            close(m_keyringOutput);
    }

    TempDir m_runtime;
    pid_t m_bus = -1;
    pid_t m_keyring = -1;
    int m_keyringOutput = -1;
};

TEST_F(SecretServiceTest, TheServiceKeepsTheCredentialOutsideThisProcess)
{
    const WCHAR key[] = u"Kiv Adventure/Pinewood/account password";
    const std::u16string secret = u"hunter2";
    CREDENTIALW credential = {};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<LPWSTR>(key);
    // The size is in bytes: seven UTF-16 units make 14. Reading back divides by two again.
    credential.CredentialBlobSize = static_cast<DWORD>(secret.size() * 2);
    credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char16_t*>(secret.data()));
    ASSERT_TRUE(CredWriteW(&credential, 0));
    // The memory store is emptied: what reads back comes from the service.
    SetCredentialsMemoryOnly(false);
    PCREDENTIALW read = nullptr;
    ASSERT_TRUE(CredReadW(key, CRED_TYPE_GENERIC, 0, &read));
    EXPECT_EQ(
        std::u16string(reinterpret_cast<const char16_t*>(read->CredentialBlob), read->CredentialBlobSize / 2),
        secret);
    CredFree(read);
    // Memory only never asks the service.
    SetCredentialsMemoryOnly(true);
    EXPECT_FALSE(CredReadW(key, CRED_TYPE_GENERIC, 0, &read));
    SetCredentialsMemoryOnly(false);
    // The memory-only read did not remove the stored credential, so there is still one to delete;
    // the last read shows that it is gone.
    EXPECT_TRUE(CredDeleteW(key, CRED_TYPE_GENERIC, 0));
    EXPECT_FALSE(CredReadW(key, CRED_TYPE_GENERIC, 0, &read));
}
} // namespace
