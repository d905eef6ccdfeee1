// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: terkolo.exe as Windows itself reads it: a 64-bit GUI program
// (no console window opens with it), its icon in every size drawn, its
// version information (Explorer's Details tab, the installer) and the
// manifest that makes it DPI-aware and declares Windows 10 and 11.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Windows' own separators: LoadLibraryEx does not take forward slashes.
const wchar_t* program() {
  static const std::wstring path = [] {
    std::wstring p = TERKOLO_EXE;
    for (wchar_t& c : p)
      if (c == L'/') c = L'\\';
    return p;
  }();
  return path.c_str();
}

std::vector<char> fileBytes() {
  std::ifstream in(std::filesystem::path(program()), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct ModuleDeleter {
  void operator()(HMODULE m) const { FreeLibrary(m); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

Module resources() {
  return Module(LoadLibraryExW(program(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

std::string resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const char*>(LockResource(loaded));
  return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// The group icon's sizes, as Windows lists them (0 stands for 256).
#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
struct GroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

BOOL CALLBACK firstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
  auto* first = reinterpret_cast<std::wstring*>(out);
  *first = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
  return FALSE;
}

std::wstring versionString(const std::vector<BYTE>& info, const wchar_t* key) {
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040504b0\\") + key;
  wchar_t* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
    return L"(missing)";
  return std::wstring(value, length ? length - 1 : 0);
}

}  // namespace

TEST(WindowsProgram, IsA64BitGuiProgram) {
  const std::vector<char> bytes = fileBytes();
  ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
  ASSERT_LT(static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64), bytes.size());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
  ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(WindowsProgram, IconInEverySizeDrawn) {
  const Module module = resources();
  ASSERT_TRUE(module) << GetLastError();
  std::wstring group;
  EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(14), firstName,
                     reinterpret_cast<LONG_PTR>(&group));
  ASSERT_FALSE(group.empty()) << "no icon";
  const wchar_t* name =
      group[0] == L'#' ? MAKEINTRESOURCEW(std::stoi(group.substr(1))) : group.c_str();
  const std::string directory = resourceBytes(module.get(), name, MAKEINTRESOURCEW(14));
  ASSERT_GE(directory.size(), sizeof(GroupHeader));
  const auto* header = reinterpret_cast<const GroupHeader*>(directory.data());
  ASSERT_GE(directory.size(), sizeof(GroupHeader) + header->count * sizeof(GroupEntry));
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
  std::set<int> sizes;
  for (int i = 0; i < header->count; ++i) {
    EXPECT_EQ(entries[i].width, entries[i].height);
    EXPECT_EQ(entries[i].bitCount, 32) << "size " << int(entries[i].width);
    sizes.insert(entries[i].width ? entries[i].width : 256);
  }
  EXPECT_EQ(sizes, std::set<int>(TERKOLO_ICON_SIZES));

  // What Explorer asks for comes out at that size.
  for (int size : {16, 32, 48, 256}) {
    HICON icon = static_cast<HICON>(LoadImageW(module.get(), name, IMAGE_ICON, size, size, 0));
    ASSERT_TRUE(icon) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST(WindowsProgram, VersionInformation) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program(), &ignored);
  ASSERT_GT(size, 0u) << GetLastError();
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, DWORD(TERKOLO_VERSION_MAJOR << 16 | TERKOLO_VERSION_MINOR));
  EXPECT_EQ(fixed->dwFileVersionLS, DWORD(TERKOLO_VERSION_PATCH << 16));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

  const std::wstring version = TERKOLO_VERSION;
  const struct {
    const wchar_t* key;
    std::wstring value;
  } strings[] = {{L"ProductName", L"Terkolo"},
                 {L"FileDescription", L"Terkolo"},
                 {L"FileVersion", version},
                 {L"ProductVersion", version},
                 {L"OriginalFilename", L"terkolo.exe"},
                 {L"LegalCopyright", L"GPL-3.0-or-later"}};
  for (const auto& s : strings) EXPECT_EQ(versionString(info, s.key), s.value) << s.key;
}

TEST(WindowsProgram, Manifest) {
  const Module module = resources();
  ASSERT_TRUE(module) << GetLastError();
  const std::string manifest =
      resourceBytes(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_FALSE(manifest.empty()) << "no manifest";
  for (const char* part :
       {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
        "WindowsSettings\">PerMonitorV2</dpiAwareness>",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
        "<requestedExecutionLevel level=\"asInvoker\"", "processorArchitecture=\"amd64\""})
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
}
