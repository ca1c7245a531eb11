// Test folders and small file helpers.
#include "tests/support/TestFolder.h"
#include <shellapi.h>
#include <atomic>
#include <functional>

// Gives a test its own current folder under the temp path and returns to the previous one at the
// end; the helpers below read, write, copy, count and link files there. The folder's name joins
// the process id and a counter, which keeps parallel programs and several folders in one program
// apart. Since each object restores the folder it found, nested ones must end in reverse order.
// The link helpers try Windows' own call first and turn to a program of the host under Wine.
TestFolder::TestFolder()
{
    static std::atomic<int> s_nNext{0};
    char current[MAX_PATH], temp[MAX_PATH];
    GetCurrentDirectoryA(sizeof(current), current);
    m_strPrevious = current;
    GetTempPathA(sizeof(temp), temp);
    char name[MAX_PATH];
    snprintf(name, sizeof(name), "%svornelda_test_%lu_%d", temp, GetCurrentProcessId(), s_nNext++);
    m_strPath = name;
    // A former process with the same id may have left a folder of this name.
    RemoveTree(m_strPath);
    CreateDirectoryA(m_strPath.c_str(), nullptr);
    SetCurrentDirectoryA(m_strPath.c_str());
}

TestFolder::~TestFolder()
{
    // Windows does not delete a folder that is a process's current one, so this comes before the
    // removal.
    SetCurrentDirectoryA(m_strPrevious.c_str());
    RemoveTree(m_strPath);
}

std::vector<uint8_t> ReadFileBytes(const char* path)
{
    std::vector<uint8_t> bytes;
    FILE* fp = fopen(path, "rb");
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!fp) return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), fp)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(fp);
    return bytes;
}

std::string ReadFileText(const char* path)
{
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool WriteFileText(const char* path, const std::string& text)
{
    FILE* fp = fopen(path, "wb");
    if (!fp) return false;
    bool ok = fwrite(text.data(), 1, text.size(), fp) == text.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts too; it stands first
    // so that the file is closed even after a short write.
    return fclose(fp) == 0 && ok;
}

HANDLE HoldOpen(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

void MakeFolders(const char* path)
{
    std::string partial;
    for (const char* p = path; *p; ++p) {
        // For "data\\stg4" this makes "data" at the separator, and the call after the loop makes
        // the whole path. Failures are ignored, as a folder may already exist.
        if (*p == '\\' || *p == '/') CreateDirectoryA(partial.c_str(), nullptr);
        partial.push_back(*p);
    }
    CreateDirectoryA(partial.c_str(), nullptr);
}

void RemoveTree(const std::string& path)
{
    std::string from = path;
    // pFrom is a list of names ended by an empty one, so it needs a second NUL after the one
    // c_str() gives.
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc  = FO_DELETE;
    op.pFrom  = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
}

// A pattern such as "folder\\*" also counts the entries "." and "..".
int CountFiles(const std::string& pattern)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do { ++n; } while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

namespace {

bool IsLink(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The host's path of a Windows path under Wine; empty elsewhere.
std::string HostPath(const std::string& path)
{
    typedef char* (CDECL * UnixNameFn)(LPCWSTR);
    // Looked up at run time because only Wine exports it; without it the result is empty and
    // callers give up on the host.
    auto unixName = (UnixNameFn)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    wchar_t wide[MAX_PATH];
    char full[MAX_PATH];
    if (!unixName || !GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr) || !MultiByteToWideChar(CP_ACP, 0, full, -1, wide, MAX_PATH))
        return "";
    char* name = unixName(wide);
    std::string host = name ? name : "";
    // Wine allocates the name on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, name);
    return host;
}

// Runs a program of the host with the arguments given (host paths) and waits, within a bound, until
// done() holds: the host's program may end after the handle Wine gives for it.
bool RunOnHost(const std::string& program, const std::vector<std::string>& args, const std::function<bool()>& done)
{
    std::string command = "Z:" + program;
    for (char& c : command)
        if (c == '/') c = '\\';
    // Added after the slashes were turned, so host paths in the arguments keep theirs.
    for (const std::string& arg : args) command += " \"" + arg + "\"";
    STARTUPINFOA startup = { sizeof(startup) };
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return false;
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Up to 600 checks 100 ms apart, about a minute more after the wait above. The result comes
    // from done(), not from the exit code.
    for (int i = 0; i < 600 && !done(); ++i) Sleep(100);
    return done();
}

} // namespace

bool MakeFolderLink(const std::string& link, const std::string& target)
{
    char full[MAX_PATH];
    // Made absolute because a relative target would be resolved from the link's folder, not from
    // the current one.
    if (!GetFullPathNameA(target.c_str(), MAX_PATH, full, nullptr)) return false;
    CreateSymbolicLinkA(link.c_str(), full, SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (IsLink(link)) return true;
    std::string hostTarget = HostPath(target), hostLink = HostPath(link);
    return !hostTarget.empty() && !hostLink.empty() && RunOnHost("/bin/ln", { "-s", hostTarget, hostLink }, [&] { return IsLink(link); });
}

bool RemoveFolderLink(const std::string& link)
{
    if (!IsLink(link)) return false;
    auto gone = [&] { return GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES; };
    // RemoveDirectoryA on a link removes the link and leaves the target's content.
    if (RemoveDirectoryA(link.c_str()) || gone()) return true;
    std::string hostLink = HostPath(link);
    return !hostLink.empty() && RunOnHost("/bin/rm", { hostLink }, gone);
}

std::string ToWindowsPath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return path;
    std::string out = "Z:" + path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// Goes on after a failure and reports it at the end, so false can mean a partial copy. Existing
// files are overwritten. Only the last folder of the target path is created, and the target must
// lie outside the source, or the walk could meet its own copies.
bool CopyTree(const std::string& from, const std::string& to)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    CreateDirectoryA(to.c_str(), nullptr);
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        std::string source = from + "\\" + name, target = to + "\\" + name;
        // The copy stands before "&& ok" so that an earlier failure does not skip it.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ok = CopyTree(source, target) && ok;
        else ok = CopyFileA(source.c_str(), target.c_str(), FALSE) && ok;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return ok;
}
