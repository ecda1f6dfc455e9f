// The simulated logger's downloads: the external logger's blocks, each announced by a status and
// answered by the program's acknowledgement, and the built-in logger's chunks on request.
#include "SimulatedLogger.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::uint8_t kBlockStatus = 0x11; // long body, reply kind 1
constexpr std::uint8_t kBuiltInDownloadStart = 0xAA;
constexpr std::size_t kBlockBytes = 100;
// A block whose acknowledgement is wrong is sent again this often before the logger gives up.
constexpr int kMaxWrongAcks = 3;

std::uint32_t Sum(const Bytes& bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u);
}

} // namespace

// Stores readings in one of three layouts, picked by rate code and model: 16-bit words, pairs on
// model 9, or groups of four.
Bytes BuildStoredExperiment(const SimStatus& s, const std::vector<std::uint16_t>& readings) {
    Bytes bytes;
    const bool words = (s.rateCode >= 8 && s.rateCode <= 10) || s.rateCode == 14;
    // In word form, model 9 keeps 12 bits at rate codes 8 to 10; the other models, and every model
    // at rate code 14, keep 10.
    const bool tenBit = words && !(s.model == 9 && s.rateCode != 14);
    if (words) {
        for (const std::uint16_t r : readings) {
            // Left-aligned in 16 bits: 12-bit readings by 4 places, 10-bit ones by 6.
            const auto word = static_cast<std::uint16_t>(tenBit ? (r & 0x3FF) << 6 : (r & 0xFFF) << 4);
            // High byte first: the 12-bit reading 0xABC becomes AB C0, the 10-bit reading 0x2BC
            // becomes AF 00.
            bytes.push_back(static_cast<std::uint8_t>(word >> 8));
            bytes.push_back(static_cast<std::uint8_t>(word));
        }
    } else if (s.model == 9) {
        // The first byte holds both high nibbles, the first reading's in the low half: 0x123 and
        // 0x456 become 41 23 56. An odd last reading takes two bytes.
        for (std::size_t i = 0; i < readings.size(); i += 2) {
            const std::uint16_t a = readings[i] & 0xFFF;
            const std::uint16_t b = i + 1 < readings.size() ? readings[i + 1] & 0xFFF : 0;
            bytes.push_back(static_cast<std::uint8_t>((a >> 8) | ((b >> 8) << 4)));
            bytes.push_back(static_cast<std::uint8_t>(a));
            if (i + 1 < readings.size()) {
                bytes.push_back(static_cast<std::uint8_t>(b));
            }
        }
    } else {
        // One byte with bits 8 and 9 of up to four readings, the first reading's lowest, goes
        // ahead of their low bytes: 0x101, 0x202, 0x303 and 0x004 become 39 01 02 03 04. Higher
        // bits are dropped.
        for (std::size_t i = 0; i < readings.size(); i += 4) {
            const std::size_t n = std::min<std::size_t>(4, readings.size() - i);
            std::uint8_t high = 0;
            for (std::size_t j = 0; j < n; ++j) {
                high = static_cast<std::uint8_t>(high | ((readings[i + j] >> 8) & 0x03) << (2 * j));
            }
            bytes.push_back(high);
            for (std::size_t j = 0; j < n; ++j) {
                bytes.push_back(static_cast<std::uint8_t>(readings[i + j]));
            }
        }
    }
    return bytes;
}

void CSimulatedLogger::StartExternalDownload(std::size_t experiment) {
    if (experiment >= m_stored.size()) {
        return;
    }
    const SimStoredExperiment& stored = m_stored[experiment];
    // The block count and the acknowledgements run on across external downloads, so they are
    // carried over the reset below.
    const int blocksSent = m_transfer.blocksSent;
    Bytes acks = std::move(m_transfer.acks);
    m_transfer = SimTransfer{};
    m_transfer.on = true;
    m_transfer.setup = stored.setup;
    m_transfer.setup.experimentIndex = static_cast<std::uint8_t>(experiment);
    m_transfer.data = BuildStoredExperiment(stored.setup, stored.readings);
    m_transfer.blocksSent = blocksSent;
    m_transfer.acks = std::move(acks);
    SendBlock(0);
}

void CSimulatedLogger::SendBlock(std::size_t block) {
    SimTransfer& t = m_transfer;
    const std::size_t start = block * kBlockBytes;
    // The normal end as well: 250 bytes go out as 100, 100 and 50, then block 3 would start at
    // 300. With no data the transfer ends at block 0. Once it is off, HandleInput reads the
    // program's bytes as commands again.
    if (start >= t.data.size()) {
        t.on = false;
        return;
    }
    if (static_cast<int>(block) == m_downloadFaults.hangUpAt) {
        t.on = false;
        HangUp();
        return;
    }
    if (static_cast<int>(block) == m_downloadFaults.stallAt) {
        t.acksAwaited = 0; // silent from here on: acknowledgements are taken and nothing follows
        return;
    }
    const std::size_t length = std::min(kBlockBytes, t.data.size() - start);
    SimStatus status = t.setup;
    status.sequence = static_cast<std::uint8_t>(block);
    const Bytes body = BuildLongStatusBody(status, 0, static_cast<std::uint8_t>(length));
    const Bytes data(t.data.begin() + static_cast<std::ptrdiff_t>(start),
                     t.data.begin() + static_cast<std::ptrdiff_t>(start + length));
    t.next = block;
    // The cast keeps the low 8 bits: with a body sum of 0x150 and a data sum of 0x2F0 the total is
    // 0x472, so 0x72 is expected.
    t.expectedAck = static_cast<std::uint8_t>(kBlockStatus + Sum(body) + Sum(data) + kSimAckOffset);
    t.acksAwaited = 1;
    ++t.blocksSent;
    SendRaw(BuildExternalReply(kBlockStatus, body, data));
}

void CSimulatedLogger::TakeAck(std::uint8_t ack) {
    SimTransfer& t = m_transfer;
    t.acks.push_back(ack);
    if (t.acksAwaited == 0) {
        return;
    }
    if (ack != t.expectedAck) {
        // The logger sends the block again; after a few wrong answers it gives the transfer up.
        if (++t.wrongAcks > kMaxWrongAcks) {
            t.on = false;
            return;
        }
        // SendBlock keeps the tally of wrong answers but awaits a single acknowledgement again,
        // even where three were due.
        SendBlock(t.next);
        return;
    }
    if (--t.acksAwaited > 0) {
        return;
    }
    t.wrongAcks = 0;
    // Without the `repeated` mark, the answers to the second copy would lead here again and the
    // transfer would never move on.
    if (static_cast<int>(t.next) == m_downloadFaults.repeatBlock && !t.repeated) {
        // As a logger that missed the acknowledgement does: the same block again. The program
        // answers a repeated block with its acknowledgement three times.
        t.repeated = true;
        SendBlock(t.next);
        // Has to follow SendBlock, which sets the number to 1.
        t.acksAwaited = 3;
        return;
    }
    SendBlock(t.next + 1);
}

void CSimulatedLogger::StartBuiltInDownload() {
    if (m_stored.empty()) {
        return;
    }
    const SimStoredExperiment& stored = m_stored.back();
    // Codes with all low 12 bits set count as unused inputs. The minimum of 1 matters: a step of 0
    // would keep the loop below from ending.
    const std::size_t inputs = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::count_if(m_builtIn.inputCodes.begin(), m_builtIn.inputCodes.end(),
                                                  [](std::uint16_t code) { return (code & 0x0FFF) != 0x0FFF; })));
    const int chunkRequests = m_transfer.chunkRequests;
    m_transfer = SimTransfer{};
    m_transfer.on = true;
    m_transfer.builtIn = true;
    m_transfer.chunkRequests = chunkRequests;
    Bytes& image = m_transfer.data;
    // Only whole samples are packed: with 3 inputs, 7 readings give two samples and the last
    // reading is left out.
    for (std::size_t i = 0; i + inputs <= stored.readings.size(); i += inputs) {
        const Bytes sample = BuildSamplePayload(
            m_builtIn, std::vector<std::uint16_t>(stored.readings.begin() + static_cast<std::ptrdiff_t>(i),
                                                  stored.readings.begin() + static_cast<std::ptrdiff_t>(i + inputs)));
        image.insert(image.end(), sample.begin(), sample.end());
    }
    // The length is announced in 16-bit words, so it must be even before the sum is added; the
    // zero leaves the sum unchanged.
    if (image.size() % 2 != 0) {
        image.push_back(0);
    }
    const std::uint32_t sum = (Sum(image) + (m_downloadFaults.corruptSum ? 1u : 0u)) & 0xFFFF;
    image.push_back(static_cast<std::uint8_t>(sum >> 8));
    image.push_back(static_cast<std::uint8_t>(sum));
    // The count takes in the sum: 510 sample bytes and 2 of sum make 256 words, sent as 01 00. The
    // image itself waits for SendChunk.
    const auto words = static_cast<std::uint16_t>(image.size() / 2);
    Reply(BuildBuiltInReply(kBuiltInDownloadStart,
                            {static_cast<std::uint8_t>(words >> 8), static_cast<std::uint8_t>(words)}));
}

void CSimulatedLogger::SendChunk() {
    SimTransfer& t = m_transfer;
    // Counted before the checks, so requests outside a download count too.
    ++t.chunkRequests;
    if (!t.on || !t.builtIn) {
        return;
    }
    if (static_cast<int>(t.next) == m_downloadFaults.hangUpAt) {
        t.on = false;
        HangUp();
        return;
    }
    if (static_cast<int>(t.next) == m_downloadFaults.stallAt) {
        return;
    }
    const std::size_t length = std::min(kChunkBytes, t.data.size() - t.offset);
    SendRaw(Bytes(t.data.begin() + static_cast<std::ptrdiff_t>(t.offset),
                  t.data.begin() + static_cast<std::ptrdiff_t>(t.offset + length)));
    // Nothing is acknowledged here: each request moves on to the next bytes. An image of 600 bytes
    // goes out as 256, 256 and 88, and the third chunk ends the transfer.
    t.offset += length;
    ++t.next;
    if (t.offset >= t.data.size()) {
        t.on = false;
    }
}
