/*
 * Runs nftables commands through one libnftables context that is created on first use and lives as
 * long as the session object. Its output and error are captured in buffers rather than printed.
 */
#include "nftables_linux.h"

#include <nftables/libnftables.h>

namespace vell {

void nftablesSession::freeContext::operator()(nft_ctx* c) const {
    nft_ctx_free(c);
}

result<std::string> nftablesSession::run(const std::string& commands) {
    using out = result<std::string>;
    if (!_ctx) {
        // A context whose buffering cannot be switched on is dropped, so the next call tries again
        // from scratch.
        _ctx.reset(nft_ctx_new(NFT_CTX_DEFAULT));
        if (!_ctx) return out::failure("nftables context");
        if (nft_ctx_buffer_output(_ctx.get()) != 0 || nft_ctx_buffer_error(_ctx.get()) != 0) {
            _ctx.reset();
            return out::failure("nftables buffers");
        }
    }
    const bool done = nft_run_cmd_from_buffer(_ctx.get(), commands.c_str()) == 0;
    // Read even on failure: each read empties its buffer for the next command.
    const char* printed = nft_ctx_get_output_buffer(_ctx.get());
    nft_ctx_get_error_buffer(_ctx.get());
    if (!done) return out::failure("nftables command failed");
    return {printed != nullptr ? printed : "", {}};
}

} // namespace vell
