#pragma once
// Documents in the binary ".xmlb" form: the element tree of an XML document
// as 16-byte records with links (byte offsets from the file's start, -1 for
// none), attribute names replaced by a hash and values stored typed.
//
//   0   "_NIB"
//   4   root element record
//   element record:   first child, next sibling, first attribute, name link
//   attribute record: next attribute, name hash, type byte (+3 unused), value

#include "engine/resources/File.h"
#include "engine/resources/Loader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace xmlb {

constexpr char kMagic[4] = {'_', 'N', 'I', 'B'};
constexpr std::size_t kRecordSize = 16;
constexpr std::int32_t kNone = -1;

enum ValueType : std::uint8_t {
    kAbsent = 0,
    kFloat = 1,
    kInt = 2,
    kHex = 3,
    kBool = 4,
    kString = 5,
};

// The hash that stands for an attribute name (its terminating NUL included).
std::uint32_t HashName(const char* name);

} // namespace xmlb

class BinDocumentLoad : public IDocumentLoad {
public:
    explicit BinDocumentLoad(const char* filter) : IDocumentLoad(filter) {}
    // Damaged links, revisited records or too deep a tree stop the load
    // with an error (HasError) and a log line.
    bool Load(const char* path) override;
    // The same over bytes in memory, which must outlive the document.
    bool LoadBuffer(const char* data, std::size_t size);

private:
    std::unique_ptr<TextFileBuffer> m_file;
};

// One element record. Every link it follows was checked when the walk
// entered the element.
class BinElementLoad : public IElementLoad {
public:
    BinElementLoad(IDocumentLoad& document, const char* data, std::size_t size, std::size_t record)
        : IElementLoad(document), m_data(data), m_size(size), m_record(record)
    {
    }

    int GetBlend() const override;
    int GetFlags() const override;
    int GetColor() const override;
    int GetType() const override;
    int GetAlign() const override;
    ElementPoint GetPoint() const override;
    int GetParticleMode(int mask) const override;
    int GetHex(const char* name) const override;
    bool GetBool(const char* name, bool& out) const override;
    const char* GetString(const char* name, const char*& out) const override;
    void GetFloat(const char* name, float& out) const override;
    void GetInt(const char* name, int& out) const override;

private:
    struct Value {
        std::uint8_t type = xmlb::kAbsent;
        std::uint32_t bits = 0;
    };
    Value Find(const char* name) const;
    int ToInt(const Value& value) const;
    int IntOf(const char* name, int absent) const;

    const char* m_data;
    std::size_t m_size;
    std::size_t m_record;
};

// A new binary reader; filter (null for none) keeps only elements of that name.
IDocumentLoad* CreateBinDocumentLoad(const char* filter);
