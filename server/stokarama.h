#pragma once
// Stock search over the folded search texts (table stokara): an item is
// found when every word occurs anywhere in its folded text. The folded texts
// are kept in memory (reloaded when the stored texts change) with a count of
// their trigrams. The trigram index (stokara_dizin) is asked for the items
// holding the few rarest trigrams of the words of three letters or more;
// every word is then looked up in each of those items' texts. A search
// whose words are all short, or whose trigrams are in most items, scans the
// texts in memory.

#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelsrv {

class Magaza;

// The folded texts of every item in item-number order, as one UTF-8 block.
class AramaBellegi {
public:
    struct Metinler {
        qint64 surum = -1;
        std::vector<qint64> no;
        std::vector<uint32_t> bas; // start of each text in `metin`; one more at the end
        std::string metin;
        // Trigram counts of a sample of the texts, scaled to all of them.
        std::unordered_map<uint64_t, uint32_t> ucluSayisi;
        double ornekCarpani = 1;
    };
    // The texts as of the store's current search version.
    std::shared_ptr<const Metinler> metinler(Magaza& m);

private:
    std::mutex m_kilit;
    std::shared_ptr<const Metinler> m_metinler;
};

// Item numbers of the items holding every word, ascending, at most `sinir`.
// `kelimeler` are already folded (katla) and split on blanks.
std::vector<qint64> stokAra(Magaza& m, const QStringList& kelimeler, int sinir);

// The same answer by scanning every folded text with instr (the way before
// the index; kept to check the index against).
std::vector<qint64> stokAraTarayarak(Magaza& m, const QStringList& kelimeler, int sinir);

} // namespace pelsrv
