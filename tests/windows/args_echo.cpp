// Test helper: writes each argument after the first, one per line as UTF-8, to
// the file named by the first argument, then a line "end".
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    std::string text;
    for (int i = 2; i < argc; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string line(n > 0 ? n - 1 : 0, '\0');
        if (n > 1)
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, line.data(), n, nullptr, nullptr);
        text += line + "\n";
    }
    text += "end\n";
    std::wstring temp = std::wstring(argv[1]) + L".part";
    FILE *f = _wfopen(temp.c_str(), L"wb");
    if (!f)
        return 3;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    // Appears complete or not at all.
    return MoveFileExW(temp.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
