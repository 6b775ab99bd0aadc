#include "program/skin_archive.h"

#include "kit/win/paint_manager.h"

#include <windows.h>

void LoadSkinArchive()
{
    duikit::CPaintManagerUI::SetResourceType(duikit::CPaintManagerUI::UILIB_ZIPRESOURCE);
    HINSTANCE instance = duikit::CPaintManagerUI::GetInstance();
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(kSkinResourceId), L"ZIPRES");
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(instance, resource) : 0;
    duikit::CPaintManagerUI::SetResourceZip(bytes, size);
}
