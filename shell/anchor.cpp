// Game translation unit anchor; the table screen components sit beside it.
