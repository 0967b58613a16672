#pragma once
// The XML reader and writer: pugixml's DOM under the game's names. A document is loaded with
// Document::load_file or load_buffer, built with append_child and append_attribute, and turned
// into text by toText; saveFile replaces a file with a document so that a crash or a full disk
// mid-write leaves the earlier file whole.

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "platform/atomic_file.h"

namespace lurk::xml {

using Document = pugi::xml_document;
using Node = pugi::xml_node;
using Attribute = pugi::xml_attribute;
using ParseResult = pugi::xml_parse_result;

// Writing: indented with a tab per level, as pugixml writes by default; formatNoDeclaration
// leaves out the <?xml ...?> line.
inline constexpr unsigned formatDefault = pugi::format_default;
inline constexpr unsigned formatNoDeclaration = pugi::format_no_declaration;

inline std::string toText(const Document& document, unsigned flags = formatDefault) {
    struct StringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "\t", flags, pugi::encoding_utf8);
    return std::move(writer.text);
}

// Writes the document's text beside `file`, flushes it to the disk, then renames it over `file`.
// False when any step fails; `file` is then as it was.
inline bool saveFile(const Document& document, const std::filesystem::path& file, unsigned flags = formatDefault) {
    return writeFileAtomically(file, toText(document, flags));
}

}  // namespace lurk::xml
