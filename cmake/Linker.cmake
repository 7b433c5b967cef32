# lld when it is installed (scripts/install-deps.sh installs it): an asan test executable links
# in 3.4 CPU-s with it against 8.3 with GNU ld, and every preset links dozens of them.
find_program(PARLIVO_LLD ld.lld)
if(PARLIVO_LLD)
  add_link_options(-fuse-ld=lld)
endif()
