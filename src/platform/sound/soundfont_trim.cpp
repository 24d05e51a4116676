// A SoundFont is a RIFF file: INFO, the samples (sdta: smpl) and the preset data (pdta: presets,
// their zones' generators and modulators, instruments likewise, sample headers). The presets asked
// for are copied with the zones that cover their keys, the instruments and samples those zones
// name are renumbered, and every sample is written as 16-bit PCM followed by the 46 frames of
// silence a SoundFont puts after each.
#include "platform/sound/soundfont_trim.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace tt {

namespace {

#pragma pack(push, 1)
// These records are copied byte for byte from and to the file, so field order, sizes and packing
// are the file's own. `bag` is the index of the preset's first zone; the zones end where the next
// header's begin, which is why each list needs a closing record.
struct PresetHeader {
    char name[20];
    std::uint16_t preset, bank, bag;
    std::uint32_t library, genre, morphology;
};
// Indices of the zone's first generator and first modulator; the next bag's indices end them.
struct Bag {
    std::uint16_t gen, mod;
};
struct Modulator {
    std::uint16_t src, dest;
    std::int16_t amount;
    std::uint16_t amountSrc, transform;
};
// A zone is a run of these. Its last one names the instrument or the sample it plays; a zone that
// ends otherwise is global and applies to the other zones of its owner.
struct Generator {
    std::uint16_t oper;
    // The range 60 to 72 is stored as 0x483C.
    std::uint16_t amount;  // a range's low key in the low byte, its high in the high byte
};
struct InstrumentHeader {
    char name[20];
    std::uint16_t bag;
};
// For a plain sample `start` and `end` count frames of the sample data; for a compressed one they
// count bytes.
struct SampleHeader {
    char name[20];
    std::uint32_t start, end, loopStart, loopEnd, rate;
    std::uint8_t pitch;
    std::int8_t correction;
    std::uint16_t link, type;
};
#pragma pack(pop)
// Without the packing the compiler would pad some of these, and every record after the first would
// be read from the wrong place.
static_assert(sizeof(PresetHeader) == 38 && sizeof(Bag) == 4 && sizeof(Modulator) == 10 &&
              sizeof(Generator) == 4 && sizeof(InstrumentHeader) == 22 && sizeof(SampleHeader) == 46);

constexpr std::uint16_t kKeyRange = 43, kInstrument = 41, kSampleId = 53;
constexpr std::uint16_t kVorbis = 0x10;
constexpr int kSilenceAfter = 46;

// Copied with memcpy because a chunk may begin at an odd address. The caller must have checked
// that four bytes are there; the value is taken in the host's byte order, which has to be
// little-endian like the file.
std::uint32_t u32(const std::string& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The views point into the string given to readChunks, so that string must outlive them unchanged.
struct Chunks {
    std::map<std::string, std::string_view> pdta;
    std::string_view smpl;
    int major = 2;
};

// The chunks of a SoundFont; a chunk of odd size is followed by a pad byte in most files and not
// in some (the SF3 fonts), so the next chunk is looked for at both places.
bool readChunks(const std::string& file, Chunks& out, std::string& why) {
    // The length is tested first, as the comparisons and the size read at byte 4 need these 12
    // bytes.
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "sfbk") != 0) {
        why = "not a SoundFont";
        return false;
    }
    auto next = [&](std::size_t at, std::uint32_t size, std::size_t end) {
        std::size_t n = at + 8 + size;
        if ((size & 1) && n + 4 <= end && n + 1 + 4 <= end) {
            // A chunk's id begins with a letter and a pad byte does not. For a chunk at 100 with 5
            // bytes of data, the next is at 113 if a letter stands there, otherwise at 114.
            const bool here = std::isalpha(static_cast<unsigned char>(file[n]));
            if (!here) ++n;
        }
        return n;
    };
    // The smaller of the real and the declared length: data after the RIFF chunk is ignored, and a
    // file cut short is not read past its end.
    const std::size_t end = std::min<std::size_t>(file.size(), 8 + std::size_t{u32(file, 4)});
    for (std::size_t at = 12; at + 12 <= end;) {
        const std::uint32_t size = u32(file, at + 4);
        // A chunk that claims more than is left ends the walk. What was found so far is kept, and
        // the check at the end reports a missing preset list.
        if (at + 8 + size > end) break;
        if (file.compare(at, 4, "LIST") == 0) {
            const std::string list = file.substr(at + 8, 4);
            const std::size_t listEnd = at + 8 + size;
            for (std::size_t p = at + 12; p + 8 <= listEnd;) {
                const std::uint32_t s = u32(file, p + 4);
                if (p + 8 + s > listEnd) break;
                const std::string id = file.substr(p, 4);
                const std::string_view body(file.data() + p + 8, s);
                if (list == "INFO" && id == "ifil" && s >= 2)
                    out.major = static_cast<unsigned char>(file[p + 8]);
                if (list == "sdta" && id == "smpl") out.smpl = body;
                // If an id occurs twice, the later chunk wins.
                if (list == "pdta") out.pdta[id] = body;
                p = next(p, s, listEnd);
            }
        }
        at = next(at, size, end);
    }
    for (const char* id : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"})
        if (!out.pdta.count(id)) {
            why = std::string("its preset data lacks ") + id;
            return false;
        }
    return true;
}

template <class T>
std::vector<T> records(std::string_view bytes) {
    // Bytes left over after the last whole record are ignored. Copying into a vector also gives
    // the records storage of their own, apart from the file's.
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

template <class T>
void put(std::string& out, const std::vector<T>& v) {
    out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// The size leaves out the pad byte: a body of 5 bytes is stored with size 5 and takes 4 + 4 + 5 +
// 1 = 14 bytes.
void chunk(std::string& out, const char* id, const std::string& body) {
    out.append(id, 4);
    const auto size = static_cast<std::uint32_t>(body.size());
    out.append(reinterpret_cast<const char*>(&size), 4);
    out += body;
    if (size & 1) out += '\0';
}

// A text of INFO: ends with a NUL and, as the readers want, is of even size.
std::string infoText(std::string text) {
    // "abc" becomes 4 bytes with its NUL; "abcd" would be 5, so a second NUL makes it 6.
    text += '\0';
    if (text.size() & 1) text += '\0';
    return text;
}

// The type is part of the chunk's body, so it has to be joined on before chunk measures the size.
std::string list(const char* type, const std::string& chunks) { return std::string(type, 4) + chunks; }

bool covers(const std::vector<Generator>& gens, const std::set<int>& keys) {
    for (const auto& g : gens)
        if (g.oper == kKeyRange) {
            const int lo = g.amount & 0xFF, hi = g.amount >> 8;
            // The smallest key not below `lo` settles it. For the range 60 to 72, keys {48, 64}
            // give 64, which is covered; keys {48, 80} give 80, which is not. The first range in
            // the zone decides.
            auto it = keys.lower_bound(lo);
            return it != keys.end() && *it <= hi;
        }
    return true;  // no range: every key
}

// An Ogg Vorbis stream in memory, read through libsndfile.
struct Memory {
    std::string_view bytes;
    // Kept between 0 and the size by the clamp in seek and the minimum in read, so the count of
    // bytes left cannot go negative.
    sf_count_t at = 0;
};

// Replaces `out` with the decoded frames. The callbacks get `m` as their user pointer, so it has
// to live until sf_close.
bool decodeVorbis(std::string_view bytes, std::vector<std::int16_t>& out) {
    Memory m{bytes};
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* p) -> sf_count_t {
        return static_cast<sf_count_t>(static_cast<Memory*>(p)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* p) -> sf_count_t {
        auto* m = static_cast<Memory*>(p);
        const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
        sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : size + offset;
        m->at = std::clamp<sf_count_t>(to, 0, size);
        return m->at;
    };
    io.read = [](void* ptr, sf_count_t count, void* p) -> sf_count_t {
        auto* m = static_cast<Memory*>(p);
        const sf_count_t n = std::min(count, static_cast<sf_count_t>(m->bytes.size()) - m->at);
        std::memcpy(ptr, m->bytes.data() + m->at, static_cast<std::size_t>(n));
        m->at += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* p) -> sf_count_t { return static_cast<Memory*>(p)->at; };
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
    if (!f) return false;
    // A SoundFont sample has one channel; stereo is a pair of linked samples. The buffer below
    // also relies on this, having room for one value per frame.
    if (info.channels != 1) {
        sf_close(f);
        return false;
    }
    out.resize(static_cast<std::size_t>(std::max<sf_count_t>(0, info.frames)));
    const sf_count_t got = sf_readf_short(f, out.data(), static_cast<sf_count_t>(out.size()));
    // Cut to what was really read, so a stream shorter than it declares leaves no zeros that would
    // count as part of the sample.
    out.resize(static_cast<std::size_t>(std::max<sf_count_t>(0, got)));
    sf_close(f);
    return true;
}

}  // namespace

// Works from the top down: the presets tell which keys each instrument needs, the instruments tell
// which samples are needed, and then the numbers are rewritten and the samples copied. On failure
// it returns false with the reason in `why`; the target is replaced only by the rename at the end.
bool trimSoundFont(const std::string& source, const InstrumentKeys& keys, const std::string& target,
                   std::string& why) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        why = source + ": cannot be read";
        return false;
    }
    // Has to stay alive to the end of the function, as `c` holds views into it.
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Chunks c;
    if (!readChunks(file, c, why)) {
        why = source + ": " + why;
        return false;
    }
    const auto phdr = records<PresetHeader>(c.pdta["phdr"]);
    const auto pbag = records<Bag>(c.pdta["pbag"]);
    const auto pmod = records<Modulator>(c.pdta["pmod"]);
    const auto pgen = records<Generator>(c.pdta["pgen"]);
    const auto inst = records<InstrumentHeader>(c.pdta["inst"]);
    const auto ibag = records<Bag>(c.pdta["ibag"]);
    const auto imod = records<Modulator>(c.pdta["imod"]);
    const auto igen = records<Generator>(c.pdta["igen"]);
    const auto shdr = records<SampleHeader>(c.pdta["shdr"]);
    // The last preset and the last instrument are closing records, so a list with fewer than two
    // holds nothing to play.
    if (phdr.size() < 2 || pbag.empty() || inst.size() < 2 || ibag.empty() || shdr.empty()) {
        why = source + ": its preset data is empty";
        return false;
    }
    auto bad = [&](const std::string& what) {
        why = source + ": " + what;
        return false;
    };
    auto gensOf = [](const std::vector<Bag>& bags, const std::vector<Generator>& gens, std::size_t b) {
        // With bags whose `gen` is 0, 3 and 7, zone 1 has generators 3 to 6. The last bag runs to
        // the end of the list, and both ends are capped at its length.
        const std::size_t from = bags[b].gen, to = b + 1 < bags.size() ? bags[b + 1].gen : gens.size();
        return std::vector<Generator>(gens.begin() + std::min(from, gens.size()),
                                      gens.begin() + std::min(to, gens.size()));
    };
    auto modsOf = [](const std::vector<Bag>& bags, const std::vector<Modulator>& mods, std::size_t b) {
        const std::size_t from = bags[b].mod, to = b + 1 < bags.size() ? bags[b + 1].mod : mods.size();
        return std::vector<Modulator>(mods.begin() + std::min(from, mods.size()),
                                      mods.begin() + std::min(to, mods.size()));
    };

    // The presets, and the keys each instrument of the source must keep.
    std::vector<PresetHeader> outPresets;
    std::vector<Bag> outPbag;
    std::vector<Modulator> outPmod;
    std::vector<Generator> outPgen;
    // Presets that share an instrument add their keys to the same set. The map's order is also the
    // order of the instruments in the target.
    std::map<std::uint16_t, std::set<int>> instrumentKeys;  // source instrument -> keys
    struct PresetZone {
        // Where the zone's generators begin in outPgen, not the number of a preset.
        std::size_t presetIndex;
        std::vector<Generator> gens;
        std::vector<Modulator> mods;
    };
    std::vector<PresetZone> presetZones;
    for (const auto& [id, playedKeys] : keys) {
        std::size_t p = 0;
        while (p + 1 < phdr.size() && !(phdr[p].bank == id.first && phdr[p].preset == id.second)) ++p;
        // The search stops at the closing record, so reaching it means that the preset was not
        // found.
        if (p + 1 >= phdr.size())
            return bad("has no preset for bank " + std::to_string(id.first) + " program " +
                       std::to_string(id.second));
        PresetHeader h = phdr[p];
        // The zones copied next begin here; as some may be left out, the source's index no longer
        // fits.
        h.bag = static_cast<std::uint16_t>(outPbag.size());
        outPresets.push_back(h);
        for (std::size_t b = phdr[p].bag; b < phdr[p + 1].bag && b < pbag.size(); ++b) {
            auto gens = gensOf(pbag, pgen, b);
            const bool global = gens.empty() || gens.back().oper != kInstrument;
            // A global zone is kept whatever its range, because the zones after it build on it.
            if (!global && !covers(gens, playedKeys)) continue;
            if (!global) {
                std::set<int>& k = instrumentKeys[gens.back().amount];
                // A zone for 60 to 72 with played keys {48, 64, 70} adds 64 and 70, so the
                // instrument is not asked to keep zones for key 48 on its account.
                for (int key : playedKeys)
                    if (covers(gens, {key})) k.insert(key);
            }
            // The bag is added before its generators and modulators, while the sizes of both lists
            // are still the indices of its first ones.
            outPbag.push_back(
                {static_cast<std::uint16_t>(outPgen.size()), static_cast<std::uint16_t>(outPmod.size())});
            auto mods = modsOf(pbag, pmod, b);
            outPmod.insert(outPmod.end(), mods.begin(), mods.end());
            // The generators still name the source's instrument; its number in the target is known
            // only after the next loop, which is why the place is remembered.
            presetZones.push_back({outPgen.size(), gens, mods});
            outPgen.insert(outPgen.end(), gens.begin(), gens.end());
        }
    }

    // The instruments, their zones that cover a kept key, and the samples those name.
    std::map<std::uint16_t, std::uint16_t> instrumentIndex;
    std::map<std::uint16_t, std::uint16_t> sampleIndex;
    std::vector<std::uint16_t> samples;  // source samples, in the target's order
    std::vector<InstrumentHeader> outInst;
    std::vector<Bag> outIbag;
    std::vector<Modulator> outImod;
    std::vector<Generator> outIgen;
    // Gives a sample the next free number at its first use and does nothing after that, so
    // `sampleIndex[s]` is the place of `s` in `samples`.
    auto useSample = [&](std::uint16_t s) {
        if (!sampleIndex.count(s)) {
            sampleIndex[s] = static_cast<std::uint16_t>(samples.size());
            samples.push_back(s);
        }
    };
    for (const auto& [source, k] : instrumentKeys) {
        // The last record only closes the list and is no instrument; the record after `source` is
        // also needed, to tell where its zones end.
        if (source + 1u >= inst.size()) return bad("a preset names an instrument it does not have");
        instrumentIndex[source] = static_cast<std::uint16_t>(outInst.size());
        InstrumentHeader h = inst[source];
        h.bag = static_cast<std::uint16_t>(outIbag.size());
        outInst.push_back(h);
        for (std::size_t b = inst[source].bag; b < inst[source + 1].bag && b < ibag.size(); ++b) {
            auto gens = gensOf(ibag, igen, b);
            const bool global = gens.empty() || gens.back().oper != kSampleId;
            // Tested against the keys that reach this instrument through the presets' zones, not
            // against all keys played.
            if (!global && !covers(gens, k)) continue;
            if (!global) {
                if (gens.back().amount + 1u >= shdr.size())
                    return bad("an instrument names a sample it does not have");
                useSample(gens.back().amount);
                const std::uint16_t link = shdr[gens.back().amount].link;
                // These type bits mark the right and left halves of a stereo pair. The partner is
                // kept even if no kept zone names it, so that the link can be renumbered; a link
                // outside the list is not followed.
                if ((shdr[gens.back().amount].type & 0x6) && link + 1u < shdr.size()) useSample(link);
            }
            outIbag.push_back(
                {static_cast<std::uint16_t>(outIgen.size()), static_cast<std::uint16_t>(outImod.size())});
            auto mods = modsOf(ibag, imod, b);
            outImod.insert(outImod.end(), mods.begin(), mods.end());
            outIgen.insert(outIgen.end(), gens.begin(), gens.end());
        }
    }
    for (auto& z : presetZones)
        if (!z.gens.empty() && z.gens.back().oper == kInstrument) {
            // Patched in outPgen, since `z.gens` is a copy. The lookup finds an entry because the
            // preset loop registered the instrument of every such zone it kept.
            Generator& g = outPgen[z.presetIndex + z.gens.size() - 1];
            g.amount = instrumentIndex.at(g.amount);
        }
    for (std::size_t i = 0; i < outIgen.size(); ++i)
        if (outIgen[i].oper == kSampleId) {
            // Only the last generator of a zone names its sample; the zones were copied whole.
            outIgen[i].amount = sampleIndex.at(outIgen[i].amount);
        }

    // The samples, decoded where they are compressed; loops of compressed samples count from the
    // sample's start, those of plain ones from the start of the sample data.
    std::vector<std::int16_t> pcm;
    std::vector<SampleHeader> outShdr;
    for (const std::uint16_t s : samples) {
        SampleHeader h = shdr[s];
        std::vector<std::int16_t> frames;
        std::uint32_t loopStart = h.loopStart, loopEnd = h.loopEnd;
        if (h.type & kVorbis) {
            // Offsets are bytes here, so they are compared with the size as they stand.
            if (h.start > h.end || h.end > c.smpl.size() ||
                !decodeVorbis(c.smpl.substr(h.start, h.end - h.start), frames))
                return bad(std::string("sample '") + std::string(h.name, strnlen(h.name, 20)) +
                           "' does not decode");
        } else {
            // Offsets are frames of two bytes here, and the product is made in size_t so that it
            // cannot wrap at 32 bits. Refusing a loop that starts before the sample keeps the
            // subtraction below from wrapping.
            if (h.start > h.end || std::size_t{h.end} * 2 > c.smpl.size() || h.loopStart < h.start)
                return bad("a sample lies outside the sample data");
            frames.resize(h.end - h.start);
            std::memcpy(frames.data(), c.smpl.data() + std::size_t{h.start} * 2, frames.size() * 2);
            loopStart -= h.start;
            loopEnd -= h.start;
        }
        const auto at = static_cast<std::uint32_t>(pcm.size());
        pcm.insert(pcm.end(), frames.begin(), frames.end());
        pcm.insert(pcm.end(), kSilenceAfter, 0);
        // A first sample of 1000 frames gets start 0 and end 1000, and the next starts at 1046.
        // `end` leaves out the silence.
        h.start = at;
        h.end = at + static_cast<std::uint32_t>(frames.size());
        // The loop is now relative to the sample, so the new start is added back: 200 to 800 in a
        // sample at 1046 becomes 1246 to 1846. Capping at the length keeps the loop out of the
        // silence when fewer frames were decoded than expected.
        h.loopStart = at + std::min<std::uint32_t>(loopStart, static_cast<std::uint32_t>(frames.size()));
        h.loopEnd = at + std::min<std::uint32_t>(loopEnd, static_cast<std::uint32_t>(frames.size()));
        // The data is plain PCM now; a reader that still saw this flag would try to decode it.
        h.type &= static_cast<std::uint16_t>(~kVorbis);
        // Links are renumbered like the generators; one to a sample that was not kept becomes 0.
        h.link = sampleIndex.count(h.link) ? sampleIndex.at(h.link) : 0;
        outShdr.push_back(h);
    }

    // The closing records.
    PresetHeader eop{};
    std::memcpy(eop.name, "EOP", 3);
    // One past the last zone, which is where the last real preset ends.
    eop.bag = static_cast<std::uint16_t>(outPbag.size());
    outPresets.push_back(eop);
    // Likewise ends the last zone's generators and modulators, so it has to be added before the
    // empty records below lengthen those lists.
    outPbag.push_back(
        {static_cast<std::uint16_t>(outPgen.size()), static_cast<std::uint16_t>(outPmod.size())});
    outPmod.push_back({});
    outPgen.push_back({});
    InstrumentHeader eoi{};
    std::memcpy(eoi.name, "EOI", 3);
    eoi.bag = static_cast<std::uint16_t>(outIbag.size());
    outInst.push_back(eoi);
    outIbag.push_back(
        {static_cast<std::uint16_t>(outIgen.size()), static_cast<std::uint16_t>(outImod.size())});
    outImod.push_back({});
    outIgen.push_back({});
    SampleHeader eos{};
    std::memcpy(eos.name, "EOS", 3);
    outShdr.push_back(eos);

    auto bytes = [](const auto& v) {
        std::string s;
        put(s, v);
        return s;
    };
    std::string info, sdta, pdta;
    // The major number comes first, as readChunks expects it.
    const std::uint16_t version[2] = {2, 1};
    chunk(info, "ifil", std::string(reinterpret_cast<const char*>(version), 4));
    // The length is given because the text has a NUL inside the literal, which a plain conversion
    // would cut off.
    chunk(info, "isng", std::string("EMU8000\0", 8));
    chunk(info, "INAM", infoText("Tunetoy instruments"));
    chunk(info, "ICMT",
          infoText("The presets and keys the Tunetoy sound bank plays, from " +
                   std::filesystem::path(source).filename().string()));
    chunk(sdta, "smpl", bytes(pcm));
    for (const auto& [id, body] :
         std::initializer_list<std::pair<const char*, std::string>>{{"phdr", bytes(outPresets)},
                                                                    {"pbag", bytes(outPbag)},
                                                                    {"pmod", bytes(outPmod)},
                                                                    {"pgen", bytes(outPgen)},
                                                                    {"inst", bytes(outInst)},
                                                                    {"ibag", bytes(outIbag)},
                                                                    {"imod", bytes(outImod)},
                                                                    {"igen", bytes(outIgen)},
                                                                    {"shdr", bytes(outShdr)}})
        chunk(pdta, id, body);
    // Built from the inside out, because a chunk's size stands before its body and must be known
    // when it is written.
    std::string riff;
    chunk(riff, "LIST", list("INFO", info));
    chunk(riff, "LIST", list("sdta", sdta));
    chunk(riff, "LIST", list("pdta", pdta));
    std::string whole;
    chunk(whole, "RIFF", "sfbk" + riff);
    // Written beside the target and then renamed, so that a failed write leaves an existing target
    // as it was. The inner scope closes the stream, and so writes out its buffer, before the
    // rename.
    const std::string part = target + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(whole.data(), static_cast<std::streamsize>(whole.size())))
            return bad(target + " cannot be written");
    }
    if (std::rename(part.c_str(), target.c_str()) != 0) return bad(target + " cannot be written");
    return true;
}

}  // namespace tt
