// The library entry of the AAX and the VST2 library: loading the library records its module handle.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

template <typename T>
bool ReadAt(const std::vector<char>& file, std::size_t offset, T& out)
{
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, file.data() + offset, sizeof(T));
  return true;
}

/**
 * Where a loaded library keeps a symbol it does not export: looked up in the symbol table of its
 * file. Null when the file has no such symbol.
 */
void* LocalSymbol(void* handle, const char* name)
{
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  std::ifstream in(map->l_name, std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Elf64_Ehdr header{};
  if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return nullptr;
  const auto section = [&](std::size_t index, Elf64_Shdr& out)
  { return index < header.e_shnum && ReadAt(file, header.e_shoff + index * sizeof(Elf64_Shdr), out); };
  for (std::size_t s = 0; s < header.e_shnum; ++s)
  {
    Elf64_Shdr symbols{}, names{};
    if (!section(s, symbols) || symbols.sh_type != SHT_SYMTAB || !section(symbols.sh_link, names)) continue;
    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym))
    {
      Elf64_Sym symbol{};
      if (!ReadAt(file, symbols.sh_offset + offset, symbol)) break;
      const std::size_t at = names.sh_offset + symbol.st_name;
      if (symbol.st_value != 0 && at < file.size() &&
          std::string(file.data() + at, strnlen(file.data() + at, file.size() - at)) == name)
        return reinterpret_cast<char*>(map->l_addr) + symbol.st_value;
    }
  }
  return nullptr;
}

TEST(LibraryEntry, RecordsTheHandleTheHostGotFromTheLoader)
{
  for (const char* path : {FERROLUN2_AAX_LIBRARY_PATH, FERROLUN2_VST2_LIBRARY_PATH})
  {
    void* const handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto* recorded = static_cast<void* const*>(LocalSymbol(handle, "_ZN5iplug10gHINSTANCEE"));
    ASSERT_NE(recorded, nullptr) << path << " has no module handle";
    EXPECT_EQ(*recorded, handle) << path;
    dlclose(handle);
  }
}

} // namespace
