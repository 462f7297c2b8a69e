#pragma once

#include "result.h"

#include <memory>
#include <string>

struct nft_ctx;

namespace vell {

// The process's own nftables context. Its netlink socket stays open for the context's whole
// life, so a table it creates with the "owner" flag is the kernel's to remove the moment the
// process ends, however it ends; while it lives, no other process can change that table.
class nftablesSession {
public:
    // Runs one command or rule set; gives what it prints. Nothing goes to the standard streams.
    result<std::string> run(const std::string& commands);

private:
    struct freeContext {
        void operator()(nft_ctx* c) const;
    };
    std::unique_ptr<nft_ctx, freeContext> _ctx;
};

} // namespace vell
