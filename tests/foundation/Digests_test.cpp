/*
 * Checks MD5, SHA-1 and AES against known vectors, then the wrappers' own rules for odd input. The
 * MD5 helpers must agree with one another, and EncryptUtil adds a refusal of blank texts on top.
 * AES runs through one call that takes mode, padding, key text, key length, optional IV and
 * direction, and returns an optional that is empty on failure. Keys and IVs are passed as hex
 * text, while the data is raw bytes.
 */
#include <gtest/gtest.h>

#include "foundation/text/EncryptUtil.h"
#include "foundation/text/NSDataAES.h"
#include "foundation/text/NSStringAES.h"
#include "foundation/text/NSStringKOVA.h"

namespace parlivo {
namespace {

using namespace NSDataAES;

Data bytes(const std::string& text) {
    return Data(text.begin(), text.end());
}

// Turns pairs of hex digits into bytes, so "0fa0" gives 0x0f and 0xa0. An odd last character is
// dropped, and a pair that does not start with a number makes std::stoi throw. Writing index + 1 <
// size, not index < size - 1, keeps an empty text from wrapping the unsigned size.
Data hex(const std::string& text) {
    Data result;
    for (std::size_t index = 0; index + 1 < text.size(); index += 2) {
        result.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(index, 2), nullptr, 16)));
    }
    return result;
}

TEST(DigestsTest, MD5TextsMatchKnownVectors) {
    struct Case {
        std::string text;
        std::string md5;
    };
    // The Chinese vector and the runs of "a" were computed with md5sum. The runs end on each
    // side of the lengths where the padding needs a second block (56) and a block fills (64).
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSStringAES::MD5String(c.text), c.md5);
        EXPECT_EQ(NSStringKOVA::MD5String(c.text), c.md5);
        // The 16-character form is the middle of the 32-character one: for "abc", "90015098" is
        // cut from the front and "28e17f72" from the end, leaving "3cd24fb0d6963f7d".
        EXPECT_EQ(NSStringAES::MD5String16(c.text), c.md5.substr(8, 16));
    }
    EXPECT_EQ(NSStringAES::MD5String16("abc"), "3cd24fb0d6963f7d");
}

TEST(DigestsTest, EncryptUtilRefusesAbsentAndBlankTexts) {
    EXPECT_EQ(EncryptUtil::md5_32("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(EncryptUtil::md5_16("abc"), "3cd24fb0d6963f7d");
    // An absent text, an empty one and one made of white space are treated alike. The ideographic
    // space U+3000, common in Chinese input, counts as white space too.
    for (const std::optional<std::string>& refused :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("   "),
          std::optional<std::string>("\n\t\u3000")}) {
        EXPECT_EQ(EncryptUtil::md5_32(refused), std::nullopt);
        EXPECT_EQ(EncryptUtil::md5_16(refused), std::nullopt);
    }
    // Only a blank text is refused: inner and edge spaces of a real text are digested.
    EXPECT_EQ(EncryptUtil::md5_32(" abc"), NSStringAES::MD5String(" abc"));
}

TEST(DigestsTest, DataDigestsAndHex) {
    EXPECT_EQ(toHexString(SHA1(bytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(MD5(bytes("abc")), hex("900150983cd24fb0d6963f7d28e17f72"));
    // Bytes below 0x10 must keep their leading zero, or the text would be shorter than two digits
    // per byte and could not be read back.
    EXPECT_EQ(toHexString({0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
    EXPECT_EQ(toHexString({}), "");
}

TEST(DigestsTest, AesMatchesNistVectors) {
    // The plain text is exactly one 16-byte block, so it can be encrypted without padding and the
    // result is again 16 bytes. The key texts have 32 digits for 128 bits and 64 for 256.
    const Data plain = hex("00112233445566778899aabbccddeeff");
    EXPECT_EQ(AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(plain, kAesModeECB, kAesPaddingNone,
                                                                "000102030405060708090a0b0c0d0e0f",
                                                                kAesKeyLength128, std::nullopt, true),
              hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(
                  plain, kAesModeECB, kAesPaddingNone,
                  "000819304d06603ce44daf5fc05ed62e689b1ee62bc7f7831c7e8cec6557a7c0", kAesKeyLength256,
                  std::nullopt, true),
              hex("8ea2b7ca516745bfeafc49904b496089"));
    // CBC with an IV (first block of the CBC-AES128 example vectors).
    EXPECT_EQ(AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(
                  hex("6bc1bee22e409f96e93d7e117393172a"), kAesModeCBC, kAesPaddingNone,
                  "2b3f4c92420bce57e3989dce43c2c7c5", kAesKeyLength128,
                  std::string("000102030405060708090a0b0c0d0e0f"), true),
              hex("7649abac8119b246cee98e9b12e9197d"));
}

TEST(DigestsTest, AesRoundTripsInEveryMode) {
    struct Case {
        int mode;
        int padding;
    };
    // ECB and CBC work on whole blocks, so the 23-byte message needs padding there. The other
    // modes work as stream ciphers and take a message of any length.
    const Case cases[] = {{kAesModeECB, kAesPaddingPKCS7}, {kAesModeCBC, kAesPaddingPKCS7},
                          {kAesModeCFB, kAesPaddingNone},  {kAesModeCTR, kAesPaddingNone},
                          {kAesModeOFB, kAesPaddingNone},  {kAesModeCFB8, kAesPaddingNone}};
    const Data plain = bytes("a message of 23 bytes..");
    // 64 hex digits make the 32 bytes of a 256-bit key, and the 32 digits of the IV make one
    // 16-byte block. The IV is passed in ECB as well, although that mode has no use for one.
    const std::string key = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    const std::string iv = "0f0e0d0c0b0a09080706050403020100";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto sealed = AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(plain, c.mode, c.padding, key,
                                                                        kAesKeyLength256, iv, true);
        ASSERT_TRUE(sealed);
        EXPECT_NE(*sealed, plain);
        // PKCS7 fills up to the next multiple of 16, so 23 bytes gain 9 and become 32; without
        // padding the size stays 23.
        EXPECT_EQ(sealed->size(), c.padding == kAesPaddingPKCS7 ? 32u : plain.size());
        EXPECT_EQ(AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(*sealed, c.mode, c.padding, key,
                                                                    kAesKeyLength256, iv, false),
                  plain);
    }
}

TEST(DigestsTest, AesKeyTextsFollowTheHexRule) {
    const Data plain = hex("00112233445566778899aabbccddeeff");
    auto encryptWithKey = [&](const std::string& key) {
        return AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(plain, kAesModeECB, kAesPaddingNone, key,
                                                                 kAesKeyLength128, std::nullopt, true);
    };
    const auto reference = encryptWithKey("000102030405060708090a0b0c0d0e0f");
    // Two failed calls would both return an empty optional and compare equal, so the reference
    // must hold a value before other keys are measured against it.
    ASSERT_TRUE(reference);
    EXPECT_EQ(encryptWithKey("000102030405060708090A0B0C0D0E0F"), reference);      // upper case
    EXPECT_EQ(encryptWithKey("000102030405060708090a0b0c0d0e0f1234"), reference);  // extra bytes ignored
    // Missing bytes are zero, and an odd last character is dropped.
    const auto shortKey = encryptWithKey("000102030405060708090a0b0c0d0e00");
    EXPECT_EQ(encryptWithKey("000102030405060708090a0b0c0d0e"), shortKey);
    // Of these 31 digits the last one has no partner and is dropped, which leaves 15 bytes; the
    // sixteenth becomes zero, just as in the line above.
    EXPECT_EQ(encryptWithKey("000102030405060708090a0b0c0d0e0"), shortKey);
    // Anything that is not a hex digit counts as F.
    EXPECT_EQ(encryptWithKey("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"), encryptWithKey(std::string(32, 'f')));
}

TEST(DigestsTest, AesFailuresGiveNone) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    const Data block = hex("00112233445566778899aabbccddeeff");
    // The IV is absent in these calls, also for CBC. The successful CBC encryption further down
    // shows that this alone is no failure.
    auto call = [&](const Data& data, int mode, int padding, int keyLength, bool encrypt,
                    const std::string& usedKey) {
        return AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(data, mode, padding, usedKey, keyLength,
                                                                 std::nullopt, encrypt);
    };
    // Standard PKCS7 would turn empty data into one full block of padding, but this function
    // refuses empty data.
    EXPECT_EQ(call({}, kAesModeECB, kAesPaddingPKCS7, kAesKeyLength128, true, key), std::nullopt);
    EXPECT_EQ(call(block, kAesModeECB, kAesPaddingNone, 2, true, key), std::nullopt);       // key length code
    EXPECT_EQ(call(block, 5, kAesPaddingNone, kAesKeyLength128, true, key), std::nullopt);  // no such mode
    EXPECT_EQ(call(block, kAesModeECB, 2, kAesKeyLength128, true, key), std::nullopt);      // no such padding
    // A partial block without padding cannot be encrypted in a block mode.
    EXPECT_EQ(call(bytes("short"), kAesModeCBC, kAesPaddingNone, kAesKeyLength128, true, key), std::nullopt);
    // Decrypting with the wrong key breaks the padding.
    auto sealed = call(bytes("secret"), kAesModeCBC, kAesPaddingPKCS7, kAesKeyLength128, true, key);
    ASSERT_TRUE(sealed);
    // An empty result comes from the padding check, not from a check of the key. Some wrong keys
    // happen to produce valid padding and would return garbage, so changing these fixed values can
    // change the outcome.
    EXPECT_EQ(call(*sealed, kAesModeCBC, kAesPaddingPKCS7, kAesKeyLength128, false,
                   "ffeeddccbbaa99887766554433221100"),
              std::nullopt);
}

}  // namespace
}  // namespace parlivo
