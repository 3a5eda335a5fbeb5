/*
 * Reads a line-based text description into the lists of a Description. Run cuts each line into
 * words and Line acts on the first one, either appending a finished entry or changing the state
 * that later lines depend on: the chapter, the current panel, the open braces or an open raw
 * document. Helpers leave their complaint in m_message and return false, and Run adds the path and
 * line number. ReadDescription gives the caller the entries only after the whole file has been
 * read without error.
 */
#include "Description.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace samplegame {

namespace {

// Splits a line into words; a double-quoted run is one word (without its
// quotes, \" inside it stands for a quote); an unquoted '#' ends the line.
std::vector<std::string> Words(const std::string& line, bool& quoted_error)
{
    std::vector<std::string> words;
    quoted_error = false;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // Only \" is an escape; a backslash before anything else is kept as it stands.
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"')
                    ++i;
                word += line[i++];
            }
            if (i >= line.size()) {
                quoted_error = true;
                return words;
            }
            ++i;
            // The mark lets later steps tell a quoted text from a bare word, even when the text
            // has no characters.
            words.push_back("\"" + word); // marks a quoted word
            continue;
        }
        // A bare word runs to the next blank, so a '#' or a quote inside it is an ordinary
        // character: a#b is one word.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            word += line[i++];
        words.push_back(word);
    }
    return words;
}

bool IsQuoted(const std::string& word) { return !word.empty() && word[0] == '"'; }
std::string Unquote(const std::string& word) { return IsQuoted(word) ? word.substr(1) : word; }

// Accepts the text only if strtol consumes all of it, so "12px" fails, and so does a quoted number
// because of its leading mark. On failure the value is left alone.
bool ParseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end)
        return false;
    value = int(v);
    return true;
}

// Unlike ParseInt, this may overwrite the value even when it returns false, so use it only after
// success.
bool ParseFloat(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return *end == 0;
}

// The reader of one file: a cursor over its lines and the state that lines
// carry to the next ones (chapter, open panel, control nesting).
class Reader {
public:
    Reader(const std::string& path, Description& into) : m_path(path), m_into(into) {}

    // Stops at the first error. Lines are counted inside raw documents too, so the reported number
    // matches the file.
    bool Run(std::string& error)
    {
        std::ifstream in(m_path);
        if (!in) {
            error = m_path + ": can't open";
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            ++m_line;
            // This comes before the splitting into words, so a raw document keeps its blanks,
            // quotes and '#' lines unchanged. A line holding just "end", with or without blanks
            // around it, closes the document and can't be part of its content.
            if (m_document) {
                if (Trimmed(line) == "end")
                    m_document = nullptr;
                else
                    m_document->lines.push_back(line);
                continue;
            }
            bool quote_error = false;
            std::vector<std::string> words = Words(line, quote_error);
            if (quote_error)
                return Fail(error, "unclosed quote");
            if (words.empty())
                continue;
            if (!Line(words))
                return Fail(error, m_message);
        }
        // Both of these can be known only at the end of the file, so the error carries the number
        // of the last line.
        if (m_document)
            return Fail(error, "document without \"end\"");
        if (!m_stack.empty())
            return Fail(error, "a '{' is not closed");
        return true;
    }

private:
    static std::string Trimmed(const std::string& s)
    {
        std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }

    // Builds messages of the form path:12: text.
    bool Fail(std::string& error, const std::string& what)
    {
        error = m_path + ":" + std::to_string(m_line) + ": " + what;
        return false;
    }

    // Returns false so that a caller can write "return Bad(...)". A later call replaces the
    // message, which is how the sound and model lines put their usage text in place of the one
    // from Numbers.
    bool Bad(const std::string& what)
    {
        m_message = what;
        return false;
    }

    // Splits the words after the fixed ones into positional words and
    // key=value attributes.
    static void Split(const std::vector<std::string>& words, std::size_t from, std::vector<std::string>& positional,
                      Attributes& attributes)
    {
        for (std::size_t i = from; i < words.size(); ++i) {
            const std::string& w = words[i];
            // Only the first '=' separates, so act=set:a=b has the key act and the value set:a=b.
            // Quoted words and words that begin with '=' stay positional. Repeated keys are all
            // kept, in order.
            std::size_t eq = IsQuoted(w) ? std::string::npos : w.find('=');
            if (eq != std::string::npos && eq > 0)
                attributes.emplace_back(w.substr(0, eq), Unquote(w.substr(eq + 1)));
            else
                positional.push_back(w);
        }
    }

    // Reads count whole numbers starting at words[from]; out must have room for them all.
    bool Numbers(const std::vector<std::string>& words, std::size_t from, std::size_t count, int* out)
    {
        if (words.size() < from + count)
            return Bad("\"" + words[0] + "\" needs " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i)
            if (!ParseInt(words[from + i], out[i]))
                return Bad("not a number: " + words[from + i]);
        return true;
    }

    // The list that the next control joins: the children of the innermost open '{', or the panel's
    // own controls when none is open. It needs a current panel, which Line checks before any use.
    std::vector<Control>& Siblings()
    {
        return m_stack.empty() ? m_panel->controls : m_stack.back()->children;
    }

    bool Line(const std::vector<std::string>& w)
    {
        const std::string& k = w[0];
        if (k == "chapter") {
            int chapter = 0;
            if (w.size() != 2 || !ParseInt(w[1], chapter) || chapter < 0 || chapter > 9)
                return Bad("chapter needs a number from 0 to 9");
            // One bit per chapter: 1 gives 0x1, 3 gives 1 << 2 = 0x4, 9 gives 0x100, and 0 takes
            // the next bit, 0x200. The value is copied into the models, movies and panels that
            // follow; earlier ones keep theirs.
            m_group = chapter == 0 ? 0x200 : 1 << (chapter - 1);
            return true;
        }
        if (k == "string") {
            if (w.size() != 3 || !IsQuoted(w[2]))
                return Bad("string KEY \"text\"");
            // One leading '$' is dropped, so $title and title name the same key.
            std::string key = Unquote(w[1]);
            if (!key.empty() && key[0] == '$')
                key = key.substr(1);
            m_into.texts.emplace_back(key, Unquote(w[2]));
            return true;
        }
        if (k == "sound") {
            Tone tone;
            int n[2];
            if (w.size() < 4 || !Numbers(w, 2, 2, n))
                return Bad("sound NAME HERTZ MILLISECONDS [volume=V]");
            tone.name = Unquote(w[1]);
            tone.hertz = n[0];
            tone.milliseconds = n[1];
            std::vector<std::string> rest;
            Attributes attributes;
            Split(w, 4, rest, attributes);
            // The volume stays text, the last one given wins, and other keys are ignored.
            for (auto& [key, value] : attributes)
                if (key == "volume")
                    tone.volume = value;
            m_into.tones.push_back(tone);
            return true;
        }
        if (k == "model") {
            StandaloneModel m;
            int n[2];
            if (w.size() < 5 || !Numbers(w, 2, 2, n))
                return Bad("model ID W H COLOUR [\"label\"]");
            m.id = Unquote(w[1]);
            m.w = n[0];
            m.h = n[1];
            m.group = m_group;
            if (!ParseColour(w[4], m.colour))
                return Bad("not a colour: " + w[4]);
            std::vector<std::string> rest;
            Split(w, 5, rest, m.attributes);
            // With several positional words the last one becomes the label.
            for (const std::string& r : rest)
                m.label = Unquote(r);
            // Takes the keys that have a field of their own out of the list; the others remain as
            // attributes. Erasing yields the next element, so the iterator advances by itself only
            // when nothing is erased.
            for (auto it = m.attributes.begin(); it != m.attributes.end();)
                if (it->first == "shape" || it->first == "frames" || it->first == "fps" || it->first == "first") {
                    if (it->first == "shape")
                        m.shape = it->second;
                    else if (it->first == "fps")
                        m.fps = it->second;
                    else if (!ParseInt(it->second, it->first == "first" ? m.first : m.frames))
                        return Bad("not a number: " + it->second);
                    it = m.attributes.erase(it);
                } else {
                    ++it;
                }
            m_into.models.push_back(m);
            return true;
        }
        if (k == "anim" || k == "track") {
            return Animation(w);
        }
        if (k == "movie") {
            Movie m;
            // The caption must be quoted, which keeps a forgotten one from being filled by the
            // next attribute.
            if (w.size() < 5 || !ParseFloat(w[2], m.seconds) || !ParseColour(w[3], m.colour) || !IsQuoted(w[4]))
                return Bad("movie NAME SECONDS COLOUR \"caption\" [act=ACTION]");
            m.name = Unquote(w[1]);
            m.caption = Unquote(w[4]);
            m.group = m_group;
            std::vector<std::string> rest;
            Attributes attributes;
            Split(w, 5, rest, attributes);
            for (auto& [key, value] : attributes)
                if (key == "act")
                    m.action = value;
            m_into.movies.push_back(m);
            return true;
        }
        if (k == "doc" || k == "file") {
            if (w.size() != 2)
                return Bad(k + " PATH");
            m_into.documents.push_back({Unquote(w[1]), k == "doc", {}});
            // From here Run stores lines instead of parsing them. The pointer holds because
            // nothing is added to documents until "end" clears it.
            m_document = &m_into.documents.back();
            return true;
        }
        if (k == "panel") {
            if (w.size() < 2)
                return Bad("panel NAME [key=value ...]");
            // The stack points into the previous panel's controls, so it has to be empty before
            // another panel is started.
            if (!m_stack.empty())
                return Bad("a '{' is not closed");
            m_into.panels.push_back({});
            m_panel = &m_into.panels.back();
            m_panel->name = Unquote(w[1]);
            m_panel->group = m_group;
            std::vector<std::string> rest;
            Split(w, 2, rest, m_panel->attributes);
            // A panel has no label, so any word that is not key=value is an error.
            if (!rest.empty())
                return Bad("unexpected word: " + rest[0]);
            return true;
        }
        // The kinds handled above may stand anywhere, even between braces; everything below needs
        // a panel.
        if (!m_panel)
            return Bad("\"" + k + "\" outside a panel");
        if (k == "pxml") {
            m_panel->xml.push_back(RawRest(w));
            return true;
        }
        if (k == "xml") {
            // The text goes to the latest control at the current level. Right after a '}' that is
            // the control whose children were just closed.
            if (Siblings().empty())
                return Bad("xml before any control");
            Siblings().back().xml.push_back(RawRest(w));
            return true;
        }
        if (k == "{") {
            if (Siblings().empty())
                return Bad("'{' before any control");
            // The pointer stays valid while the brace is open, because new controls then go into
            // this control's children and not into the list that holds it.
            m_stack.push_back(&Siblings().back());
            return true;
        }
        if (k == "}") {
            if (m_stack.empty())
                return Bad("'}' without '{'");
            m_stack.pop_back();
            return true;
        }
        return ControlLine(w);
    }

    // Joins the words again with single blanks, so runs of blanks outside a quoted word shrink to
    // one. Quoted words get their quotes back, but a \" inside them comes out as a plain quote.
    static std::string RawRest(const std::vector<std::string>& w)
    {
        std::string s;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (i > 1)
                s += ' ';
            s += IsQuoted(w[i]) ? "\"" + Unquote(w[i]) + "\"" : w[i];
        }
        return s;
    }

    // Reads KIND NAME NUMBERS, then a colour or a model name where the kind calls for one, then an
    // optional quoted label and attributes. The index next marks the first word not yet used.
    bool ControlLine(const std::vector<std::string>& w)
    {
        Control c;
        c.kind = w[0];
        std::size_t next = 1;
        int n[4] = {0, 0, 0, 0};
        // A back line has no name or numbers: it is named after its panel and is 800 x 600 unless
        // w= or h= says otherwise below.
        if (c.kind == "back") {
            c.name = "bg_" + m_panel->name;
            c.w = 800;
            c.h = 600;
        } else {
            // How many numbers follow the name: four are x, y, w and h, while two are only x and
            // y, which leaves the size at the zeros set in n.
            static const std::map<std::string, int> numbers = {
                {"pic", 4}, {"zone", 4}, {"button", 4}, {"check", 2}, {"slider", 2}, {"edit", 2},
                {"text", 4}, {"progress", 2}, {"particle", 2}, {"use", 2}};
            auto found = numbers.find(c.kind);
            if (found == numbers.end())
                return Bad("unknown line: " + c.kind);
            if (w.size() < 2)
                return Bad(c.kind + " needs a name");
            c.name = Unquote(w[1]);
            // Numbers has already left its message, so there is no call to Bad here.
            if (!Numbers(w, 2, std::size_t(found->second), n))
                return false;
            c.x = n[0];
            c.y = n[1];
            c.w = n[2];
            c.h = n[3];
            // For a pic this is 2 + 4 = 6, the word after the height, where the colour is
            // expected.
            next = 2 + std::size_t(found->second);
        }
        if (c.kind == "back" || c.kind == "pic" || c.kind == "button") {
            if (w.size() <= next || !ParseColour(w[next], c.colour))
                return Bad(c.kind + " needs a colour");
            ++next;
        }
        if (c.kind == "particle" || c.kind == "use") {
            if (w.size() <= next)
                return Bad(c.kind + " needs a model or template name");
            c.model = Unquote(w[next++]);
        }
        std::vector<std::string> rest;
        Split(w, next, rest, c.attributes);
        for (const std::string& r : rest) {
            // A bare word that is not key=value is refused here, so a label has to be quoted.
            if (!IsQuoted(r))
                return Bad("unexpected word: " + r);
            c.label = Unquote(r);
        }
        for (auto it = c.attributes.begin(); it != c.attributes.end();) {
            if (it->first == "act") {
                // Splits at the first colon only: go:a:b becomes "go" and "a:b". Without a colon
                // the whole value is the first part and the second is empty. Several act
                // attributes are kept in their order.
                std::size_t colon = it->second.find(':');
                c.actions.emplace_back(it->second.substr(0, colon),
                                       colon == std::string::npos ? "" : it->second.substr(colon + 1));
                it = c.attributes.erase(it);
            } else if (c.kind == "back" && (it->first == "w" || it->first == "h")) {
                int v = 0;
                if (!ParseInt(it->second, v))
                    return Bad("not a number: " + it->second);
                (it->first == "w" ? c.w : c.h) = v;
                it = c.attributes.erase(it);
            } else {
                ++it;
            }
        }
        // Being last in its list is what lets a following xml or '{' line find this control.
        Siblings().push_back(c);
        return true;
    }

    // Serves both kinds of line: anim starts an animation and holds its first track on the same
    // line, while track adds another to the latest animation.
    bool Animation(const std::vector<std::string>& w)
    {
        std::size_t next = 1;
        if (w[0] == "anim") {
            AnimationDesc a;
            if (w.size() < 4 || !ParseFloat(w[2], a.time))
                return Bad("anim NAME SECONDS [loop] TYPE [key=value] T:X ...");
            a.name = Unquote(w[1]);
            next = 3;
            if (w[next] == "loop") {
                a.loop = true;
                ++next;
            }
            // Added before its track has been checked; if that fails, the whole file is dropped,
            // so no animation without a track reaches the caller.
            m_into.animations.push_back(a);
        } else if (m_into.animations.empty()) {
            return Bad("track before any anim");
        }
        if (w.size() <= next)
            return Bad("a track needs a type");
        Track t;
        t.type = w[next++];
        std::vector<std::string> rest;
        Split(w, next, rest, t.attributes);
        for (const std::string& r : rest) {
            // The key 0.5:10:20 becomes "0.5" and "10:20". Both parts stay text; neither their
            // order nor their values are checked here.
            std::size_t colon = r.find(':');
            if (colon == std::string::npos)
                return Bad("a key is TIME:VALUE, not " + r);
            t.points.emplace_back(r.substr(0, colon), r.substr(colon + 1));
        }
        m_into.animations.back().tracks.push_back(t);
        return true;
    }

    std::string m_path;
    Description& m_into;
    int m_line = 0;
    // Starts as the bit of chapter 0, for entries that come before any chapter line.
    int m_group = 0x200;
    Panel* m_panel = nullptr;
    // The controls whose '{' is still open, innermost last; not owned.
    std::vector<Control*> m_stack;
    // The raw document being filled, or null while lines are parsed normally.
    RawDocument* m_document = nullptr;
    std::string m_message;
};

} // namespace

// Six digits are RRGGBB and become opaque, so 20A040 gives 0xFF20A040; eight are AARRGGBB and keep
// their own alpha. Prefixes, quoted words and other lengths are refused, leaving the colour
// unchanged.
bool ParseColour(const std::string& text, std::uint32_t& colour)
{
    if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    colour = std::uint32_t(std::strtoul(text.c_str(), nullptr, 16));
    if (text.size() == 6)
        colour |= 0xFF000000u;
    return true;
}

bool ReadDescription(const std::string& path, Description& into, std::string& error)
{
    // Panels hold pointers into their own vector while a file is read, so a
    // file's panels are collected apart and appended at its end.
    Description file;
    // Each file gets a new reader, so a chapter or panel does not carry over from one file to the
    // next.
    Reader reader(path, file);
    if (!reader.Run(error))
        return false;
    // Entries are added behind those already there, so several files can be read into one
    // description; duplicates are kept.
    auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(into.panels, file.panels);
    append(into.models, file.models);
    append(into.animations, file.animations);
    append(into.texts, file.texts);
    append(into.tones, file.tones);
    append(into.movies, file.movies);
    append(into.documents, file.documents);
    return true;
}

} // namespace samplegame
