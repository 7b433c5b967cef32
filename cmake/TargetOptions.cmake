# Warnings are errors on the project's own targets.
function(parlivo_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
