// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_FUZZ_CORPUSFILES_H
#define QUORL_TESTS_FUZZ_CORPUSFILES_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace QuorlFuzzReplay {

/// One committed input of a fuzzer: its file name, for messages, and its bytes.
struct CorpusFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

/// Every file of the committed corpus `corpus` (a folder of fuzz/corpus).
inline std::vector<CorpusFile> readCorpus(const std::string& corpus)
{
    std::vector<CorpusFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORL_FUZZ_CORPUS_DIR) / corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        files.push_back({entry.path().filename().string(),
                         {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}});
    }
    return files;
}

} // namespace QuorlFuzzReplay

#endif
