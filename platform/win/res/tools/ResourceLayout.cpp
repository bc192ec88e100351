// The binary layouts of menus, dialog templates, accelerator tables, tool
// bars and version blocks: little-endian, texts in UTF-16.
#include "platform/win/res/tools/ResourceLayout.h"

#include "platform/base/CodePage.h"

namespace rc
{

namespace
{

// Turns the parsed forms into the bytes of one resource at a time. Each public function fills a
// fresh ByteWriter from front to back and hands the buffer over with Take, so every offset counts
// from the start of that resource. Menus and version blocks are trees: WriteMenuItems and
// WriteVersionNode call themselves with the same writer, and a version node's lengths are patched
// in once its children are written. Nothing here reports errors, so values must already fit their
// fields.
class ByteWriter
{
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    // A UTF-16 text and its terminating 0; returns the units written with it.
    size_t Text(const std::string& utf8)
    {
        // The count returned is in UTF-16 units, not bytes or characters: "Ok" gives 3 units in 6
        // bytes, and an empty text gives 1.
        const std::u16string wide = Utf8ToUtf16(utf8.data(), utf8.size());
        for (char16_t c : wide)
            U16(static_cast<std::uint16_t>(c));
        U16(0);
        return wide.size() + 1;
    }
    // None (0), an ordinal (0xFFFF, n) or a text.
    void NameOrOrd(const NameOrOrdinal& v)
    {
        if (!v.present)
            U16(0);
        else if (v.isOrdinal)
        {
            U16(0xFFFF);
            U16(v.ordinal);
        }
        else
            Text(v.name);
    }
    // Pads relative to the start of the buffer, which is the start of the resource; at size 10 it
    // adds two zero bytes, at 12 none.
    void Align4()
    {
        while (m_bytes.size() % 4)
            U8(0);
    }
    void Append(const std::vector<std::uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Overwrites two bytes that are already written, so at + 1 must be below Size(). It takes an
    // offset because the buffer can move while it grows.
    void PatchU16(size_t at, std::uint16_t v)
    {
        m_bytes[at] = static_cast<std::uint8_t>(v);
        m_bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    size_t Size() const { return m_bytes.size(); }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// No counts or sizes are stored: a popup's items follow its text directly, and a list ends at the
// item that carries kMenuEnd. An empty list would therefore have no end mark.
void WriteMenuItems(ByteWriter& w, const std::vector<MenuItem>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        const MenuItem& item = items[i];
        std::uint16_t options = item.options;
        if (item.separator) options |= kMenuSeparator;
        if (item.popup) options |= kMenuPopup;
        // The end mark belongs to the last item of each level. A grayed popup in last place gets
        // 0x0001 | 0x0010 | 0x0080 = 0x0091.
        if (i + 1 == items.size()) options |= kMenuEnd;
        w.U16(options);
        // A popup has no id field at all; writing one would shift its text.
        if (!item.popup) w.U16(item.id);
        w.Text(item.text);
        if (item.popup) WriteMenuItems(w, item.items);
    }
}

// One node of a version block: length, value length, type, key, value,
// then the children, each on a 4-byte boundary.
void WriteVersionNode(ByteWriter& w, const std::string& key, std::uint16_t type,
                      const std::vector<std::uint8_t>* pBinary, const std::string* pText,
                      const std::vector<VersionNode>& children)
{
    // Aligning before `start` is taken keeps the padding between siblings out of the child's own
    // length; it counts only towards the parent.
    w.Align4();
    const size_t start = w.Size();
    w.U16(0); // length, patched below
    w.U16(0); // value length, patched below
    w.U16(type);
    w.Text(key);
    w.Align4();
    std::uint16_t valueLength = 0;
    if (pBinary)
    {
        w.Append(*pBinary);
        valueLength = static_cast<std::uint16_t>(pBinary->size());
    }
    else if (pText)
        valueLength = static_cast<std::uint16_t>(w.Text(*pText)); // in UTF-16 units
    for (const VersionNode& child : children)
    {
        switch (child.kind)
        {
        case VersionNode::Kind::Block:
            WriteVersionNode(w, child.key, 1, nullptr, nullptr, child.children);
            break;
        case VersionNode::Kind::Text:
            WriteVersionNode(w, child.key, 1, nullptr, &child.text, {});
            break;
        case VersionNode::Kind::Binary:
            WriteVersionNode(w, child.key, 0, &child.bytes, nullptr, {});
            break;
        }
    }
    // The length is known only now, as it spans header, key, value and all children. A text node
    // with key "A" and value "B" takes 6 + 4 bytes, 2 of padding and 4 of value: length 16, value
    // length 2.
    w.PatchU16(start, static_cast<std::uint16_t>(w.Size() - start));
    w.PatchU16(start + 2, valueLength);
}

} // namespace

std::vector<std::uint8_t> WriteMenu(const std::vector<MenuItem>& items)
{
    ByteWriter w;
    w.U16(0); // version
    w.U16(0); // offset of the items after the header
    WriteMenuItems(w, items);
    return w.Take();
}

std::vector<std::uint8_t> WriteDialog(const Dialog& d)
{
    ByteWriter w;
    // The style bit alone decides whether the font fields are present, because a reader of the
    // template goes by the same bit.
    const bool bFont = (d.style & kDsSetFont) != 0;
    if (d.extended)
    {
        w.U16(1);
        // The 0xFFFF in the second word is what marks the extended template; the plain one begins
        // directly with its style.
        w.U16(0xFFFF);
        w.U32(d.helpId);
        w.U32(d.exStyle);
        w.U32(d.style);
    }
    else
    {
        w.U32(d.style);
        w.U32(d.exStyle);
    }
    w.U16(static_cast<std::uint16_t>(d.controls.size()));
    w.I16(d.x);
    w.I16(d.y);
    w.I16(d.cx);
    w.I16(d.cy);
    w.NameOrOrd(d.menu);
    w.NameOrOrd(d.cls);
    w.Text(d.caption);
    if (bFont)
    {
        w.U16(d.points);
        if (d.extended)
        {
            w.U16(d.weight);
            w.U8(d.italic);
            w.U8(d.charset);
        }
        w.Text(d.face);
    }
    for (const DialogControl& c : d.controls)
    {
        // Each control starts on a 4-byte boundary, but the end of the last one is not padded.
        w.Align4();
        if (d.extended)
        {
            w.U32(c.helpId);
            w.U32(c.exStyle);
            w.U32(c.style);
        }
        else
        {
            w.U32(c.style);
            w.U32(c.exStyle);
        }
        w.I16(c.x);
        w.I16(c.y);
        w.I16(c.cx);
        w.I16(c.cy);
        if (d.extended)
            w.U32(c.id);
        else
            w.U16(static_cast<std::uint16_t>(c.id));
        w.NameOrOrd(c.cls);
        w.NameOrOrd(c.text);
        w.U16(0); // no creation data
    }
    return w.Take();
}

std::vector<std::uint8_t> WriteAccelerators(const std::vector<Accelerator>& entries)
{
    ByteWriter w;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Accelerator& a = entries[i];
        // The last entry is found by its flag, as the table has no count.
        w.U16(static_cast<std::uint16_t>(a.flags | (i + 1 == entries.size() ? kAccelLast : 0)));
        w.U16(a.key);
        w.U16(a.id);
        w.U16(0);
    }
    return w.Take();
}

std::vector<std::uint8_t> WriteToolBar(std::uint16_t cx, std::uint16_t cy,
                                       const std::vector<std::uint16_t>& ids)
{
    ByteWriter w;
    w.U16(1);
    w.U16(cx);
    w.U16(cy);
    w.U16(static_cast<std::uint16_t>(ids.size()));
    for (std::uint16_t id : ids)
        w.U16(id);
    return w.Take();
}

std::vector<std::uint8_t> WriteVersion(const FixedVersion& f,
                                       const std::vector<VersionNode>& children)
{
    ByteWriter fixed;
    // The 13 double words of the Win32 VS_FIXEDFILEINFO, 52 bytes, in the order of that structure.
    for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, f.fileMS, f.fileLS, f.productMS, f.productLS,
                            f.flagsMask, f.flags, f.os, f.type, f.subtype, 0u, 0u})
        fixed.U32(v);
    const std::vector<std::uint8_t> fixedBytes = fixed.Take();
    ByteWriter w;
    // The root header and key take 6 + 32 bytes, so after padding the fixed part starts at offset
    // 40.
    WriteVersionNode(w, "VS_VERSION_INFO", 0, &fixedBytes, nullptr, children);
    return w.Take();
}

} // namespace rc
