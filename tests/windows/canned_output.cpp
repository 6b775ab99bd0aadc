// A stand-in for wmic in the hardware-query tests: prints canned output in
// pieces, as the first argument says.
//   pieces   "SerialNumber  \r\n", a pause, "ABC 123\r\n"
//   bytes    a byte sequence that is not UTF-8
//   silent   nothing
//   hang     nothing for ten seconds
#include <windows.h>

#include <cstring>

namespace {
void put(const char *text, DWORD size)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, size, &written, nullptr);
    FlushFileBuffers(GetStdHandle(STD_OUTPUT_HANDLE));
}
void put(const char *text) { put(text, DWORD(std::strlen(text))); }
}  // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "pieces";
    if (!std::strcmp(mode, "pieces")) {
        put("SerialNumber  \r\n");
        Sleep(200);
        put("ABC 123\r\n");
    } else if (!std::strcmp(mode, "bytes")) {
        put("UUID\r\n\xff\xfe\r\n");
    } else if (!std::strcmp(mode, "hang")) {
        Sleep(10000);
    }
    return 3;  // the exit code is not looked at
}
