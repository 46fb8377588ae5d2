// The helpers shared by the tests.
#include "support.h"

#include <fcntl.h>
#include <gelf.h>
#include <gtest/gtest.h>
#include <libelf.h>
#include <unistd.h>

namespace test_support {

// Walks from elements[0] through each element's following[0], stopping at a null following array
// or a null first entry; a null root gives an empty vector.
std::vector<Element*> definition_chain(const Gauge& gauge) {
    std::vector<Element*> out;
    for (Element* e = gauge.elements[0]; e; e = e->following ? e->following[0] : nullptr) out.push_back(e);
    return out;
}

ElfSymbols read_elf_symbols(const std::string& path) {
    ElfSymbols result;
    // libelf requires its version to be set before elf_begin will work.
    elf_version(EV_CURRENT);
    const int fd = open(path.c_str(), O_RDONLY);
    Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
    for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn; scn = elf_nextscn(elf, scn)) {
        GElf_Shdr header;
        gelf_getshdr(scn, &header);
        Elf_Data* data = elf_getdata(scn, nullptr);
        // Both symbol tables feed all, but only .dynsym feeds dynamic_defined.
        if (header.sh_type == SHT_DYNSYM || header.sh_type == SHT_SYMTAB) {
            // The entry count is the section size divided by the entry size.
            const size_t count = header.sh_size / header.sh_entsize;
            for (size_t i = 0; i < count; ++i) {
                GElf_Sym sym;
                gelf_getsym(data, int(i), &sym);
                // Names are offsets into the string table that the section's sh_link names.
                const std::string name = elf_strptr(elf, header.sh_link, sym.st_name);
                result.all.insert(name);
                const int bind = GELF_ST_BIND(sym.st_info);
                // Undefined, unnamed and local symbols are kept out, leaving the names the file
                // itself defines for dynamic linking.
                if (header.sh_type == SHT_DYNSYM && sym.st_shndx != SHN_UNDEF && !name.empty() &&
                    (bind == STB_GLOBAL || bind == STB_WEAK))
                    result.dynamic_defined.insert(name);
            }
        } else if (header.sh_type == SHT_DYNAMIC) {
            const size_t count = header.sh_size / header.sh_entsize;
            for (size_t i = 0; i < count; ++i) {
                GElf_Dyn dyn;
                gelf_getdyn(data, int(i), &dyn);
                // soname stays empty when the file has no DT_SONAME entry.
                if (dyn.d_tag == DT_SONAME) result.soname = elf_strptr(elf, header.sh_link, dyn.d_un.d_val);
            }
        }
    }
    // The Elf handle reads through fd, so it is ended before the descriptor is closed.
    elf_end(elf);
    close(fd);
    return result;
}

}  // namespace test_support
